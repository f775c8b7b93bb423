#pragma once

// Enters the screen transitions into the object factory under their names.
// Runs its registrations once per process.
void registerTransitionClasses();
