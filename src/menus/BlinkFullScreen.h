#pragma once

#include "core/JTime.h"
#include "ui/Widget.h"

// A white flash over the whole screen that fades out over its "time" each
// time the widget is shown, then hides the widget.
class BlinkFullScreen : public Widget {
public:
    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void update(JTime elapsed) override;
    void draw() override;
    void setVisible(bool visible) override;

    JTime getRemaining() const { return remaining_; }
    JTime getDuration() const { return duration_; }
    // The flash's alpha now (0..255); 0 without a positive duration.
    int flashAlpha() const;

private:
    JTime remaining_;
    JTime duration_;
};
