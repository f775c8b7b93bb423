#include "animation/EffectorWidgetMoveLeft.h"

EffectorWidgetMoveLeft::EffectorWidgetMoveLeft() = default;

void EffectorWidgetMoveLeft::setTarget(Widget* widget)
{
    ofRectangle frame;
    ofPoint origin;
    float height = 0.0f;
    if (!targetWithWindow(widget, frame, origin, height))
        return;
    ofPoint from = getFrom();
    from.x = origin.x - frame.width;
    setFrom(from);
}
