#pragma once

// Registers the mini-games' classes with the object factory under their
// layout tags.
void registerMiniGameClasses();
