#pragma once

// Enters the game screens' widget classes into the object factory under their
// layout tags: group buttons and element pictures.
void registerScreenWidgetClasses();
