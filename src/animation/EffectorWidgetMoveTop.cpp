#include "animation/EffectorWidgetMoveTop.h"

EffectorWidgetMoveTop::EffectorWidgetMoveTop() = default;

void EffectorWidgetMoveTop::setTarget(Widget* widget)
{
    ofRectangle frame;
    ofPoint origin;
    float height = 0.0f;
    if (!targetWithWindow(widget, frame, origin, height))
        return;
    ofPoint from = getFrom();
    from.y = origin.y - frame.height;
    setFrom(from);
}
