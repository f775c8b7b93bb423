#pragma once

#include "core/TimerListener.h"

class GameFlow;
class SchedulerTime;

// The light's timer: every 5 seconds it lets the game flow regenerate light
// in the light editions.
class Pentagram : public TimerListener {
public:
    static constexpr float kPeriodSeconds = 5.0f;

    explicit Pentagram(GameFlow& flow) : flow_(flow) {}
    // Cancels the timer it started.
    ~Pentagram();
    Pentagram(const Pentagram&) = delete;
    Pentagram& operator=(const Pentagram&) = delete;

    // Repeats for ever; a timer that runs already stays as it is. The scheduler
    // must outlive this object.
    void start(SchedulerTime& scheduler);
    void onTimer(const JTime& elapsed) override;

private:
    GameFlow& flow_;
    SchedulerTime* scheduler_ = nullptr;
};
