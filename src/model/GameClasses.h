#pragma once

// Registers the game classes with the object factory under the game type names
// of packages ("Game" and "main" make a Game). Each name is registered once per
// process; calling this again registers nothing.
void registerGameClasses();
