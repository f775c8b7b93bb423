#pragma once

// Enters the goods' names in the object factory: "mana", "hint1" to "hint3",
// "dotted", "gray", "disable_repetitions", "disable_repetitions_frame",
// "light1" to "light3" and "noads_com".
void registerCommodityClasses();
