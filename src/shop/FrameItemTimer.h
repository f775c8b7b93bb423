#pragma once

#include "core/EventListener.h"
#include "ui/Widget.h"

#include <cstdint>
#include <string>

class CommodityFrame;
class Label;

// Shows on a shop item how long a time-limited good still runs (layout tag
// "FrameItemTimer"): its label "time" counts down while the good runs or is
// held, and hides when the time is up, until the good changes again. XML:
// "commodity" (the good) and "event" (the change event to follow, whose sender
// must be the good). Main thread only.
class FrameItemTimer : public Widget, public EventListener {
public:
    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void didDisappear() override;
    void update(JTime elapsed) override;
    void describe(std::string& out) const override;
    bool onEvent(const Event& event) override;

    bool isRunning() const { return running_; }
    // Asks the good whether it runs and shows or hides the label accordingly.
    void refreshState();
    // One countdown step: the label gets the time left, or hides at its end.
    void updateTime();

private:
    std::string goodName_;
    std::string eventName_;
    CommodityFrame* good_ = nullptr;
    Label* timeLabel_ = nullptr;
    bool running_ = false;
    // The seconds the label shows now; -1 before the first text.
    int64_t shownSeconds_ = -1;
};
