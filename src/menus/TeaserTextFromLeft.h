#pragma once

#include "core/JTime.h"
#include "ui/Label.h"

// A caption that slides in from one design width to the left, decelerating
// onto its place, then sways sideways; every new text slides in again.
class TeaserTextFromLeft : public Label {
public:
    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void update(JTime elapsed) override;
    // Its sway about its place.
    void addMotions(WidgetMotions& motions) const override;
    void setText(bool textIsId, const std::string& text) override;

    float getHomeX() const { return homeX_; }

private:
    JTime clock_;
    JTime moveTime_ = JTime::fromSeconds(0.5);
    float speed_ = 1.0f;
    float amp_ = 5.0f;
    float homeX_ = 0.0f;
    bool active_ = false;
};
