#include "animation/ActionScale.h"

#include "core/StringUtils.h"
#include "core/XmlUtils.h"

#include <utility>

ActionScale::ActionScale() = default;

ActionScale::~ActionScale() = default;

void ActionScale::capture()
{
    capturePending_ = false;
    Widget* target = getTypedTarget();
    if (target == nullptr)
        return;
    const ofPoint current = target->getScale();
    if (!hasMode('f'))
        from_ = current;
    if (!hasMode('t'))
        to_ = current;
    if (hasMode('o'))
        to_ = ofPoint(to_.x + from_.x, to_.y + from_.y, to_.z + from_.z);
    if (hasMode('x')) {
        from_.y = current.y;
        to_.y = current.y;
    }
    if (hasMode('y')) {
        from_.x = current.x;
        to_.x = current.x;
    }
}

ofPoint ActionScale::scaleAt(float value) const
{
    return ofPoint(from_.x + (to_.x - from_.x) * value, from_.y + (to_.y - from_.y) * value, 0.0f);
}

void ActionScale::apply(float value)
{
    if (capturePending_)
        capture();
    Widget* target = getTypedTarget();
    if (target != nullptr)
        target->setScale(scaleAt(value));
    if (getLocalTime() >= getDuration()) {
        if (target != nullptr)
            target->setScale(to_);
        setFinished(true);
    }
}

void ActionScale::reset()
{
    Effector::reset();
    capturePending_ = true;
}

bool ActionScale::load(const TiXmlElement* element)
{
    EffectorWidget::load(element);
    const ofPoint one(1.0f, 1.0f, 0.0f);
    from_ = xmlAttrPointXY(element, "from", one);
    to_ = xmlAttrPointXY(element, "to", one);
    mode_ = toLower(xmlAttrString(element, "mode", "ft"));
    return true;
}

void ActionScale::reverse()
{
    std::swap(from_, to_);
}

void ActionScale::setFrom(float s)
{
    from_ = ofPoint(s, s, s);
}

void ActionScale::setTo(float s)
{
    to_ = ofPoint(s, s, s);
}
