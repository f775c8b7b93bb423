/*
 * Reads an angle keyframe and sets the target's rotation from it, blended with a following angle.
 */
#include "animation/JRotateFrame.h"

#include "animation/KeyframeBlend.h"
#include "core/Angle.h"
#include "core/XmlUtils.h"
#include "ui/Widget.h"

void JRotateFrame::load(const TiXmlElement* element)
{
    JAniFrame::load(element);
    angle_ = xmlAttrFloat(element, "angle", 0.0f);
}

void JRotateFrame::apply(Widget* target, JTime fraction, JAniFrame* next)
{
    if (target == nullptr)
        return;
    // Null unless the next keyframe is also an angle. From 0 to 90, fraction 0.5 gives 45 degrees.
    auto* to = dynamic_cast<JRotateFrame*>(next);
    // No shortest-way correction: 350 to 10 turns back through 180.
    float degrees =
        to != nullptr ? keyframe_blend::blend(angle_, to->angle_, keyframe_blend::fractionOf(fraction)) : angle_;
    target->setRotation(Angle::fromDegrees(degrees));
}
