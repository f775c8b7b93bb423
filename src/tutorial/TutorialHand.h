#pragma once

#include "types/ofPoint.h"
#include "ui/Widget.h"

#include <memory>

class ActionRepeat;

// Draws nothing; placed in a layout file (tag "TutorialHand") under the widget
// that should perform a gesture, it makes that parent slide by an offset
// again and again: back to where it was, then `offset` in `duration` seconds,
// `repeat` times (0 or less: without end). The gesture is built on the first
// appearance and kept for the hand's lifetime.
class TutorialHand : public Widget {
public:
    TutorialHand();
    ~TutorialHand() override;

    // "offset_x", "offset_y", "duration" and "repeat".
    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void update(JTime elapsed) override;

    const ofPoint& getOffset() const { return offset_; }
    float getDuration() const { return duration_; }
    int getRepeat() const { return repeat_; }
    ActionRepeat* getGesture() const { return action_.get(); }

private:
    std::unique_ptr<ActionRepeat> action_;
    ofPoint offset_{0.0f, 0.0f, 0.0f};
    float duration_ = 1.0f;
    int repeat_ = -1;
};
