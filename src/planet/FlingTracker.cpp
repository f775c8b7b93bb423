/*
 * Measures a drag and plays it on as a decaying glide. The calls run reset(), trackMove() for each
 * move, release(), then step() per frame. delta_ changes its meaning on the way: the last move's
 * offset during the drag, a unit direction after release().
 */
#include "planet/FlingTracker.h"

#include "utils/ofUtils.h"

#include <algorithm>
#include <cmath>

uint64_t FlingTracker::now()
{
    return ofGetSystemTime();
}

void FlingTracker::reset(const ofPoint& point)
{
    clear();
    last_ = point;
    time_ = now();
}

void FlingTracker::clear()
{
    speed_ = 0.0f;
    active_ = false;
    delta_ = ofPoint();
}

void FlingTracker::trackMove(const ofPoint& point)
{
    active_ = true;
    delta_ = ofPoint(point.x - last_.x, point.y - last_.y);
    last_ = point;
    time_ = now();
}

void FlingTracker::release(const ofPoint& point)
{
    if (!active_)
        return;
    // The last move is added because a finger often lifts where it last moved, which alone would
    // give a zero offset.
    const ofPoint delta(point.x - last_.x + delta_.x, point.y - last_.y + delta_.y);
    const float length = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    if (length < kMinDelta)
        return;
    const uint64_t current = now();
    // The times are unsigned, so the smaller is subtracted from the larger; a clock set back would
    // otherwise wrap to a huge value.
    double elapsed = static_cast<double>(current > time_ ? current - time_ : time_ - current) / 1000.0;
    // Avoids a division by zero. For comparison, 30 units in 10 ms give 3000, which is clamped to
    // 2000.
    if (elapsed == 0.0)
        elapsed = 1.0;
    speed_ = std::clamp(static_cast<float>(length / elapsed), 0.0f, kMaxSpeed);
    delta_ = ofPoint(delta.x / length, delta.y / length);
}

ofPoint FlingTracker::step(float dt)
{
    if (speed_ <= kMinSpeed)
        return ofPoint();
    const float f = std::exp(kDecay * dt);
    // The integral of the decaying speed over dt, so the glide's length does not depend on the
    // frame rate. Both f - 1 and kDecay are negative, which makes the distance positive.
    const float distance = speed_ * (f - 1.0f) / kDecay;
    speed_ *= f;
    return ofPoint(delta_.x * distance, delta_.y * distance);
}
