/*
 * Shares the base move's interpolation and ending; only the start differs, measured whenever a
 * target is set.
 */
#include "animation/EffectorWidgetMoveTop.h"

EffectorWidgetMoveTop::EffectorWidgetMoveTop() = default;

void EffectorWidgetMoveTop::setTarget(Widget* widget)
{
    targetFromEdge(widget, Edge::Top);
}
