#pragma once

#include "types/ofPoint.h"

#include <cstdint>

// Turns the last moves of a drag into a glide that slows down on its own.
class FlingTracker {
public:
    static constexpr float kMinSpeed = 25.0f;
    static constexpr float kMaxSpeed = 2000.0f;
    static constexpr float kMinDelta = 4.0f;
    // ln(0.00006) per second.
    static constexpr float kDecay = -9.721166f;

    // A new touch: no speed, inactive, no delta.
    void reset(const ofPoint& point);
    void clear();
    void trackMove(const ofPoint& point);
    // The speed and direction from the release and the last move.
    void release(const ofPoint& point);
    // This frame's displacement; the speed decays.
    ofPoint step(float dt);

    float getSpeed() const { return speed_; }
    bool isActive() const { return active_; }
    const ofPoint& getDelta() const { return delta_; }

    // The wall clock in milliseconds (the host's clock; virtual in fixed-step runs).
    static uint64_t now();

private:
    ofPoint last_;
    uint64_t time_ = 0;
    ofPoint delta_;
    float speed_ = 0.0f;
    bool active_ = false;
};
