/*
 * Reads a colour keyframe and sets the target's colour from it, mixed with a following colour
 * where there is one.
 */
#include "animation/JColorFrame.h"

#include "animation/KeyframeBlend.h"
#include "core/XmlUtils.h"
#include "ui/Widget.h"

void JColorFrame::load(const TiXmlElement* element)
{
    JAniFrame::load(element);
    color_ = xmlAttrUInt(element, "color", 0xFFFFFFFFu);
}

void JColorFrame::apply(Widget* target, JTime fraction, JAniFrame* next)
{
    if (target == nullptr)
        return;
    // Null both at the end of the track and before another kind of keyframe; the colour then
    // holds.
    auto* to = dynamic_cast<JColorFrame*>(next);
    target->setColor(to != nullptr
                         ? keyframe_blend::blendColor(color_, to->color_, keyframe_blend::fractionOf(fraction))
                         : color_);
}
