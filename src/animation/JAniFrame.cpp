#include "animation/JAniFrame.h"

#include "animation/SkeletonControl.h"
#include "core/Angle.h"
#include "core/EventDispatcher.h"
#include "core/Json.h"
#include "core/StringUtils.h"
#include "core/XmlUtils.h"
#include "ui/Widget.h"
#include "utils/ofUtils.h"

#include <cmath>

#include <tinyxml.h>

namespace {

float fractionOf(JTime fraction)
{
    return static_cast<float>(fraction.seconds());
}

float blend(float a, float b, float f)
{
    return a + (b - a) * f;
}

// Each 8-bit channel on its own, in single precision, truncated toward zero.
uint32_t blendColor(uint32_t a, uint32_t b, float f)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        float from = static_cast<float>((a >> shift) & 0xFFu);
        float to = static_cast<float>((b >> shift) & 0xFFu);
        auto channel = static_cast<uint32_t>(static_cast<int>(blend(from, to, f)));
        out |= (channel & 0xFFu) << shift;
    }
    return out;
}

ofPoint blendPoint(const ofPoint& a, const ofPoint& b, float f)
{
    return ofPoint(blend(a.x, b.x, f), blend(a.y, b.y, f), a.z);
}

} // namespace

JAniFrame::~JAniFrame() = default;

void JAniFrame::load(const TiXmlElement* element)
{
    // A time that is not a number has no place in the track's order: 0.
    float seconds = xmlAttrFloat(element, "time", 0.0f);
    time_ = JTime::fromSeconds(std::isnan(seconds) ? 0.0f : seconds);
}

void JColorFrame::load(const TiXmlElement* element)
{
    JAniFrame::load(element);
    color_ = xmlAttrUInt(element, "color", 0xFFFFFFFFu);
}

void JColorFrame::apply(Widget* target, JTime fraction, JAniFrame* next)
{
    if (target == nullptr)
        return;
    auto* to = dynamic_cast<JColorFrame*>(next);
    target->setColor(to != nullptr ? blendColor(color_, to->color_, fractionOf(fraction)) : color_);
}

void JPositionFrame::load(const TiXmlElement* element)
{
    JAniFrame::load(element);
    point_ = xmlAttrPoint(element, "pos", ofPoint(0.0f, 0.0f, 0.0f));
    point_.z = 0.0f;
}

void JPositionFrame::apply(Widget* target, JTime fraction, JAniFrame* next)
{
    if (target == nullptr)
        return;
    auto* to = dynamic_cast<JPositionFrame*>(next);
    target->setPosition(to != nullptr ? blendPoint(point_, to->point_, fractionOf(fraction)) : point_);
}

void JScaleFrame::load(const TiXmlElement* element)
{
    JAniFrame::load(element);
    scale_ = xmlAttrPoint(element, "scale", ofPoint(1.0f, 1.0f, 0.0f));
    scale_.z = 0.0f;
}

void JScaleFrame::apply(Widget* target, JTime fraction, JAniFrame* next)
{
    if (target == nullptr)
        return;
    auto* to = dynamic_cast<JScaleFrame*>(next);
    target->setScale(to != nullptr ? blendPoint(scale_, to->scale_, fractionOf(fraction)) : scale_);
}

void JRotateFrame::load(const TiXmlElement* element)
{
    JAniFrame::load(element);
    angle_ = xmlAttrFloat(element, "angle", 0.0f);
}

void JRotateFrame::apply(Widget* target, JTime fraction, JAniFrame* next)
{
    if (target == nullptr)
        return;
    auto* to = dynamic_cast<JRotateFrame*>(next);
    // No shortest-way correction: 350 to 10 turns back through 180.
    float degrees = to != nullptr ? blend(angle_, to->angle_, fractionOf(fraction)) : angle_;
    target->setRotation(Angle::fromDegrees(degrees));
}

JEventFrame::JEventFrame() = default;

JEventFrame::~JEventFrame() = default;

void JEventFrame::load(const TiXmlElement* element)
{
    JAniFrame::load(element);
    name_ = xmlAttrString(element, "id", emptyString);
    std::string text = xmlText(element, emptyString);
    data_ = std::make_unique<Json>(text.empty() ? std::string("{}") : text);
}

void JEventFrame::apply(Widget*, JTime, JAniFrame*)
{
    if (fired_ || name_.empty())
        return;
    fired_ = true;
    // The document stays ours; listeners read it during the delivery. The
    // frame may be gone when the send returns (a listener purged its screen).
    sendNamedEvent(name_, EventValue(), EventValue(data_.get()));
}

void JVisibleFrame::load(const TiXmlElement* element)
{
    JAniFrame::load(element);
    visible_ = xmlAttrBool(element, "visible", true);
}

void JVisibleFrame::apply(Widget* target, JTime, JAniFrame*)
{
    if (target == nullptr || fired_)
        return;
    fired_ = true;
    target->setVisible(visible_);
}

void JSkeletonFrame::load(const TiXmlElement* element)
{
    JAniFrame::load(element);
    command_ = xmlAttrString(element, "cmd", emptyString);
    splitString(params_, xmlAttrString(element, "param", emptyString), " /,", true);
}

void JSkeletonFrame::apply(Widget* target, JTime, JAniFrame*)
{
    auto* skeleton = dynamic_cast<SkeletonControl*>(target);
    if (skeleton == nullptr || fired_ || command_.empty())
        return;
    fired_ = true;
    auto flag = [this](size_t index) { return index < params_.size() && ofToInt(params_[index]) != 0; };
    if (command_ == "play")
        skeleton->play(params_.empty() ? std::string() : params_[0], flag(1));
    else if (command_ == "flip")
        skeleton->setFlip(flag(0), flag(1));
}
