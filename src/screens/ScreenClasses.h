#pragma once

// Enters the game screens' widget classes into the object factory under their
// layout tags. Runs its registrations once per process.
void registerScreenClasses();
// The product's classes that take the place of plainer ones registered under
// the same names (the episode tree); runs after the menus' registrations.
void registerProductScreenClasses();
