/*
 * Stores the target's rotation at the first apply and from then on writes that start plus the
 * eased share of angle_. After a reset the start is read again, so a replay turns on from wherever
 * the target then stands.
 */
#include "animation/ActionRotateBy.h"

#include "core/Angle.h"
#include "core/XmlUtils.h"

ActionRotateBy::ActionRotateBy() = default;

ActionRotateBy::~ActionRotateBy() = default;

void ActionRotateBy::apply(float value)
{
    Widget* target = getTypedTarget();
    if (capturePending_) {
        capturePending_ = false;
        if (target != nullptr)
            start_ = target->getRotation().getDegrees();
    }
    // A start of 90 and an angle of 60 give 120 at value 0.5.
    Angle angle = Angle::fromDegrees(start_ + angle_ * value);
    if (target != nullptr && target->getRotation() != angle)
        target->setRotation(angle);
    if (getLocalTime() >= getDuration())
        setFinished(true);
}

void ActionRotateBy::reset()
{
    Effector::reset();
    capturePending_ = true;
}

bool ActionRotateBy::load(const TiXmlElement* element)
{
    EffectorWidget::load(element);
    angle_ = xmlAttrRandomFloat(element, "angle", 0.0f);
    start_ = 0.0f;
    return true;
}
