#pragma once

// Enters the effector classes into the object factory under their layout
// tags. Runs its registrations once per process.
void registerEffectorClasses();
