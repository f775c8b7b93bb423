#pragma once

#include "animation/EffectorWidget.h"

// Shows or hides its target once its delay has passed, and finishes then
// whatever its duration ("EfxVisible").
class EffectorWidgetSetVisible : public EffectorWidget {
public:
    // Made by tag with visible true.
    EffectorWidgetSetVisible();
    explicit EffectorWidgetSetVisible(bool visible);

    void apply(float value) override;
    // EffectorWidget::load, then "visible" (a number, non-zero is true; default true).
    bool load(const TiXmlElement* element) override;

    bool getVisible() const { return visible_; }

private:
    bool visible_;
};
