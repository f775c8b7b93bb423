#pragma once

// Registers the classes of the artifacts, puzzles and event modes with the
// object factory under their layout tags.
void registerModeClasses();
