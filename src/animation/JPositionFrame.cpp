/*
 * Reads a position keyframe and places the target at it or on the way to the next position.
 */
#include "animation/JPositionFrame.h"

#include "animation/KeyframeBlend.h"
#include "core/XmlUtils.h"
#include "ui/Widget.h"

void JPositionFrame::load(const TiXmlElement* element)
{
    JAniFrame::load(element);
    point_ = xmlAttrPoint(element, "pos", ofPoint(0.0f, 0.0f, 0.0f));
    // Keeps the point planar whatever the attribute gave.
    point_.z = 0.0f;
}

void JPositionFrame::apply(Widget* target, JTime fraction, JAniFrame* next)
{
    if (target == nullptr)
        return;
    // A following keyframe of another kind gives null, and the target then stays at this point.
    auto* to = dynamic_cast<JPositionFrame*>(next);
    target->setPosition(to != nullptr
                            ? keyframe_blend::blendPoint(point_, to->point_, keyframe_blend::fractionOf(fraction))
                            : point_);
}
