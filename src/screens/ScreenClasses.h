#pragma once

// Enters the game screens' widget classes into the object factory under their
// layout tags. Runs its registrations once per process.
void registerScreenClasses();
