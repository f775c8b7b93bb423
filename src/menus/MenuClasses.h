#pragma once

// Enters the menus' classes into the object factory under their layout tags
// and screen class names: the galleries and their dot row, the reset
// controls, the episode buttons, and the main menu, play menus and episode
// tree screens.
void registerMenuClasses();
