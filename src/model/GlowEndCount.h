#pragma once

#include <cstdint>

// How often the light has run out ("glow_end_count" in the configuration);
// the shop's light tutorial shows while it is 1. 0 without a configuration.
uint64_t getGlowEndCount();
// One more run-out.
void incrementGlowEndCount();
