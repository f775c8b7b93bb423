/*
 * Only the start is computed here; the base move does the sliding. Setting a target again measures
 * afresh.
 */
#include "animation/EffectorWidgetMoveLeft.h"

EffectorWidgetMoveLeft::EffectorWidgetMoveLeft() = default;

void EffectorWidgetMoveLeft::setTarget(Widget* widget)
{
    targetFromEdge(widget, Edge::Left);
}
