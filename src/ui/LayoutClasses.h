#pragma once

// Enters the screen classes into the object factory under their names.
// Runs its registrations once per process.
void registerLayoutClasses();
