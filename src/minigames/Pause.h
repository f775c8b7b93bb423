#pragma once

#include <cstdint>

// A pause counter mixed into the mini-game widgets: paused while above 0,
// never below 0. The hooks run when the counter leaves 0 and returns to it.
class Pause {
public:
    virtual ~Pause() = default;

    virtual void onResumed() {}
    virtual void onPaused() {}

    // true adds one, false takes one away (not below 0).
    void changePause(bool pause);
    bool isPaused() const { return pauseCount_ > 0; }
    int32_t getPauseCount() const { return pauseCount_; }

private:
    int32_t pauseCount_ = 0;
};
