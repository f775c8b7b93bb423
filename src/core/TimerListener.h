#pragma once

class JTime;

// Receiver of timer callbacks; never deleted through this interface.
class TimerListener {
public:
    // `elapsed` is the time the timer had gathered when it fired (at least one period).
    virtual void onTimer(const JTime& elapsed) = 0;

protected:
    ~TimerListener() = default;
};
