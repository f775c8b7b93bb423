#pragma once

#include "animation/JAniFrame.h"
#include "core/JTime.h"

class TiXmlElement;
class Widget;

// "VisibleFrame": shows or hides the widget once ("visible", 1 or 0).
class JVisibleFrame : public JAniFrame {
public:
    void load(const TiXmlElement* element) override;
    void apply(Widget* target, JTime fraction, JAniFrame* next) override;
    void rearm() override { fired_ = false; }
    bool isFired() const { return fired_; }

private:
    bool visible_ = true;
    bool fired_ = false;
};
