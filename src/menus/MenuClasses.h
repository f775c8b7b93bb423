#pragma once

// Enters the menus' widget classes into the object factory under their layout
// tags: the gallery (a stand-in until the menus' own lands), its dot row, and
// the reset controls of the options screen.
void registerMenuClasses();
