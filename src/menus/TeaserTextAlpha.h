#pragma once

#include "core/JTime.h"
#include "ui/Label.h"

// A caption that fades from one alpha to another each time it is shown or
// gets a new text, and sways sideways.
class TeaserTextAlpha : public Label {
public:
    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void update(JTime elapsed) override;
    // Its sway about its place.
    void addMotions(WidgetMotions& motions) const override;
    void setText(bool textIsId, const std::string& text) override;

private:
    JTime duration_;
    float from_ = 0.0f;
    float to_ = 1.0f;
    JTime clock_;
    bool active_ = false;
    float speed_ = 1.0f;
    float amp_ = 0.0f;
    float homeX_ = 0.0f;
};
