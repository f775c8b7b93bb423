/*
 * Reads a two-axis scale keyframe and sets the target's scale from it, blended with a following
 * scale.
 */
#include "animation/JScaleFrame.h"

#include "animation/KeyframeBlend.h"
#include "core/XmlUtils.h"
#include "ui/Widget.h"

void JScaleFrame::load(const TiXmlElement* element)
{
    JAniFrame::load(element);
    // Without the attribute the scale is 1 on both axes, which leaves the size unchanged.
    scale_ = xmlAttrPoint(element, "scale", ofPoint(1.0f, 1.0f, 0.0f));
    scale_.z = 0.0f;
}

void JScaleFrame::apply(Widget* target, JTime fraction, JAniFrame* next)
{
    if (target == nullptr)
        return;
    auto* to = dynamic_cast<JScaleFrame*>(next);
    target->setScale(to != nullptr
                         ? keyframe_blend::blendPoint(scale_, to->scale_, keyframe_blend::fractionOf(fraction))
                         : scale_);
}
