#pragma once

// Enters the bonus widgets into the object factory under their layout tags and
// gives bonus packs their text in the trace (the pack's name). Runs its
// registrations once per process.
void registerBonusClasses();
