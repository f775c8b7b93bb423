#include "animation/EffectorWidgetMoveBottom.h"

EffectorWidgetMoveBottom::EffectorWidgetMoveBottom() = default;

void EffectorWidgetMoveBottom::setTarget(Widget* widget)
{
    ofRectangle frame;
    ofPoint origin;
    float height = 0.0f;
    if (!targetWithWindow(widget, frame, origin, height))
        return;
    ofPoint from = getFrom();
    from.y = origin.y + height;
    setFrom(from);
}
