/*
 * Interpolates x, y, width and height with the same value and sets them as one frame. Nothing is
 * read from the widget, so both ends must be set beforehand.
 */
#include "animation/EffectorWidgetRectangle.h"

#include "ui/Widget.h"

#include <utility>

EffectorWidgetRectangle::EffectorWidgetRectangle()
{
    setDuration(JTime::fromSeconds(0.25));
}

void EffectorWidgetRectangle::apply(float value)
{
    Widget* target = getTarget();
    // A width going from 100 to 200 is 125 at value 0.25.
    if (target != nullptr)
        target->setFrame(ofRectangle(from_.x + (to_.x - from_.x) * value, from_.y + (to_.y - from_.y) * value,
                                     from_.width + (to_.width - from_.width) * value,
                                     from_.height + (to_.height - from_.height) * value));
    // Time ends the run, not the value, so an easing that overshoots still lands on the end frame.
    if (getLocalTime() < getDuration())
        return;
    if (target != nullptr)
        target->setFrame(to_);
    setFinished(true);
}

void EffectorWidgetRectangle::reverse()
{
    std::swap(from_, to_);
}
