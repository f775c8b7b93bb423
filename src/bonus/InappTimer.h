#pragma once

#include "bonus/TimerWidget.h"

#include <cstdint>

class Label;

// Counts down to an end time its owner sets (an in-app bonus or an offer) on
// the frame clock, in its descendant label "time"; hidden while not running.
class InappTimer : public TimerWidget {
public:
    // Seconds since 1970; 0 for none.
    void setEndTime(int64_t endTime);
    int64_t getEndTime() const { return endTime_; }

    bool isRunning() const override;
    void updateTime() override;
    void willAppear() override;
    void update(JTime elapsed) override;

private:
    Label* timeLabel_ = nullptr;
    int64_t endTime_ = 0;
    int64_t shownSeconds_ = 0;
};
