/*
 * Gives the fades their shared steps: bring a value into range, then set the alpha of a screen
 * that still exists.
 */
#include "ui/LayoutSwitchAnimation.h"

#include "ui/Widget.h"

void LayoutSwitchAnimation::setLayouts(Widget* oldLayout, Widget* newLayout)
{
    oldLayout_.reset(oldLayout);
    newLayout_.reset(newLayout);
}

void LayoutSwitchAnimation::makeOpaque()
{
    setScreenAlpha(oldLayout_, 1.0f);
    setScreenAlpha(newLayout_, 1.0f);
}

float LayoutSwitchAnimation::clampUnit(float value)
{
    // The negated test also sends NaN to 0; -0.2 gives 0 and 1.3 gives 1.
    if (!(value > 0.0f))
        return 0.0f;
    return value > 1.0f ? 1.0f : value;
}

void LayoutSwitchAnimation::setScreenAlpha(const WeakRef<Widget>& screen, float alpha)
{
    if (Widget* widget = screen.get())
        widget->setAlpha(alpha);
}
