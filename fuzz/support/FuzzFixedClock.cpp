// Every fuzz target reads a clock that stands still, as a scripted headless
// run's clock starts: at 2026-01-01 00:00:00 UTC, moving only when a frame
// asks it to. Whatever a reader decides by the time (cooldowns, expiries, the
// light's countdown, rate-limited log lines) then decides the same on every
// run, so an input does the same thing each time and a smoke run from a fixed
// seed tries the same inputs.
#include "platform/host/HostClock.h"

#include <cstdint>

namespace {

struct FuzzFixedClock {
    FuzzFixedClock()
    {
        HostClock::setFixedStep(16.0);
        HostClock::setVirtualTime(uint64_t{1767225600} * 1000000);
    }
};

const FuzzFixedClock fuzzFixedClock;

} // namespace
