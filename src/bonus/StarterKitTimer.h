#pragma once

#include "ui/Widget.h"

class Label;

// Counts down the starter kit's window (from "notify_first_run_time" for
// "social_net_starter_kit_timeout" seconds, wall clock) in its descendant
// label "time" until the window closes or the kit is bought.
class StarterKitTimer : public Widget {
public:
    void willAppear() override;
    void update(JTime elapsed) override;

    void refreshRunning();
    void updateTime();
    bool isRunning() const { return running_; }

private:
    Label* timeLabel_ = nullptr;
    bool running_ = false;
};
