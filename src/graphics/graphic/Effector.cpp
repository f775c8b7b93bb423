/*
 * Runs an effector's clock and decides whether it waits, applies or ends.
 */
#include "graphics/graphic/Effector.h"

namespace graphic {

void Effector::update(float dt)
{
    time += speed * dt;
    process();
}

bool Effector::isInsideWindow() const
{
    // Looping lifts the upper bound, so windowFraction can grow past 1.
    return time >= start && (loop || time < end);
}

float Effector::windowFraction() const
{
    return start < end ? (time - start) / (end - start) : 1.0f;
}

void Effector::process()
{
    if (!active)
        return;
    if (isInsideWindow()) {
        if (!started) {
            started = true;
            onStart();
        }
        apply();
        return;
    }
    if (!loop && time >= end) {
        // Makes the last fraction exactly 1: with a window of 1 to 3, time 3.2 becomes 3.
        time = end;
        apply();
        active = false;
        started = false;
        onEnd();
    }
}

bool Effector::isFinished() const
{
    return !active && time >= end && !loop;
}

} // namespace graphic
