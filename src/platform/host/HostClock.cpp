/*
 * Keeps the time state in process-wide atomics, so the getters take no lock. Wall and monotonic
 * readings pick their source by the fixed flag: the virtual microseconds, or the system's own
 * clocks. Wall time then adds the offset; monotonic time leaves it out. Virtual time stands still
 * between calls of advance or setVirtualTime.
 */
#include "platform/host/HostClock.h"

#include "utils/ofUtils.h"

#include <atomic>
#include <chrono>
#include <sys/time.h>

namespace {

std::atomic<bool> clockFixed{false};
std::atomic<double> clockStep{1000.0 / 60.0};
// Virtual wall-clock time in microseconds since 1970.
std::atomic<uint64_t> clockVirtualMicros{0};
// Microseconds the wall clock runs ahead of the virtual or real time.
std::atomic<uint64_t> clockWallOffsetMicros{0};

uint64_t realWallMicros()
{
    struct timeval now;
    gettimeofday(&now, nullptr);
    return static_cast<uint64_t>(now.tv_sec) * 1000000ULL + static_cast<uint64_t>(now.tv_usec);
}

unsigned long long kitSystemTimeMillis()
{
    return static_cast<unsigned long long>(HostClock::systemTimeMillis());
}

} // namespace

void HostClock::setFixedStep(double stepMillis)
{
    clockStep.store(stepMillis > 0.0 ? stepMillis : 1000.0 / 60.0);
    clockVirtualMicros.store(realWallMicros());
    clockWallOffsetMicros.store(0);
    // Set after the values it guards, so that on a switch from real time a thread that sees the
    // flag also finds the new step and start time.
    clockFixed.store(true);
    // The kit's clock reads this one from now on (real time again after useRealTime).
    ofSetSystemTimeSource(&kitSystemTimeMillis);
}

void HostClock::setVirtualTime(uint64_t micros)
{
    if (clockFixed.load())
        clockVirtualMicros.store(micros);
}

void HostClock::useRealTime()
{
    clockFixed.store(false);
    clockWallOffsetMicros.store(0);
}

void HostClock::addWallOffset(uint64_t seconds)
{
    clockWallOffsetMicros.fetch_add(seconds * 1000000ULL);
}

uint64_t HostClock::getWallOffset()
{
    return clockWallOffsetMicros.load() / 1000000ULL;
}

bool HostClock::isFixed()
{
    return clockFixed.load();
}

double HostClock::getFixedStep()
{
    return clockStep.load();
}

void HostClock::advance()
{
    if (!clockFixed.load())
        return;
    // Adds whole microseconds, rounded: the default step adds 16667, so 60 frames make 1000020,
    // slightly over a second.
    clockVirtualMicros.fetch_add(static_cast<uint64_t>(clockStep.load() * 1000.0 + 0.5));
}

uint64_t HostClock::systemTimeMillis()
{
    uint64_t micros = clockFixed.load() ? clockVirtualMicros.load() : realWallMicros();
    return (micros + clockWallOffsetMicros.load()) / 1000ULL;
}

int64_t HostClock::wallSeconds()
{
    return static_cast<int64_t>(systemTimeMillis() / 1000ULL);
}

uint64_t HostClock::monotonicMicros()
{
    // The two sources count from different origins, so a value taken before a switch cannot be
    // compared with one taken after it.
    return clockFixed.load() ? clockVirtualMicros.load() : steadyMicros();
}

uint64_t HostClock::steadyMicros()
{
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(since).count());
}

HostClock::FrameSlot HostClock::scheduleFrame(uint64_t now, uint64_t deadline, uint64_t period)
{
    // With deadline 1000 and period 100, now 1050 gives start 1050 and next 1150; now 990 gives
    // 1000 and 1100.
    uint64_t start = now > deadline ? now : deadline;
    return FrameSlot{start, start + period};
}
