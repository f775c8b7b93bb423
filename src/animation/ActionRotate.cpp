/*
 * Interpolates an angle between two ends and writes it to the target. The first apply after
 * construction or a reset runs capture, which fills in the ends the mode leaves open; later calls
 * reuse the stored ends.
 */
#include "animation/ActionRotate.h"

#include "core/Angle.h"
#include "core/StringUtils.h"
#include "core/XmlUtils.h"

#include <cmath>

namespace {

// A captured angle in [0, 360) moved by a whole turn when it lies more than
// half a turn from the other end (brought into [0, 360)), so that the turn
// takes the short way.
float actionRotateShortWay(float captured, float otherEnd)
{
    float other = Angle::fromDegrees(otherEnd).getDegrees();
    // Captured 350 with the other end at 10: the gap is 340, so 350 becomes −10 and the turn is 20
    // degrees instead of 340.
    if (std::fabs(captured - other) > 180.0f)
        captured += captured <= other ? 360.0f : -360.0f;
    return captured;
}

} // namespace

ActionRotate::ActionRotate() = default;

ActionRotate::~ActionRotate() = default;

void ActionRotate::capture()
{
    capturePending_ = false;
    Widget* target = getTypedTarget();
    if (target == nullptr)
        return;
    if (!hasMode('f'))
        from_ = actionRotateShortWay(target->getRotation().getDegrees(), to_);
    if (!hasMode('t'))
        to_ = actionRotateShortWay(target->getRotation().getDegrees(), from_);
    // With from 30, to 45 and mode "fto" the end becomes 75.
    if (hasMode('o'))
        to_ += from_;
}

void ActionRotate::apply(float value)
{
    if (capturePending_)
        capture();
    Angle angle = Angle::fromDegrees(from_ + (to_ - from_) * value);
    Widget* target = getTypedTarget();
    // A rotation that already matches is not written again.
    if (target != nullptr && target->getRotation() != angle)
        target->setRotation(angle);
    if (getLocalTime() >= getDuration())
        setFinished(true);
}

void ActionRotate::reset()
{
    Effector::reset();
    capturePending_ = true;
}

bool ActionRotate::load(const TiXmlElement* element)
{
    EffectorWidget::load(element);
    from_ = xmlAttrRandomFloat(element, "from", 0.0f);
    to_ = xmlAttrFloat(element, "to", 0.0f);
    float by = xmlAttrFloat(element, "by", 0.0f);
    // Builds on from_ as already drawn, so the turn keeps its size even with a random start: from
    // 30 and by 90 give 120, whatever "to" says.
    if (by != 0.0f)
        to_ = from_ + by;
    mode_ = toLower(xmlAttrString(element, "mode", "ft"));
    return true;
}
