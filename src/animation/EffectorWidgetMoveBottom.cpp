/*
 * The widget's position when setTarget runs becomes the end of the slide, so place it first.
 */
#include "animation/EffectorWidgetMoveBottom.h"

EffectorWidgetMoveBottom::EffectorWidgetMoveBottom() = default;

void EffectorWidgetMoveBottom::setTarget(Widget* widget)
{
    targetFromEdge(widget, Edge::Bottom);
}
