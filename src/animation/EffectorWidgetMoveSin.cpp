/*
 * Computes the position from the local time around a centre taken once, at the first update that
 * has a target. The position is written in update rather than in apply, and the phase limit, not
 * the duration, decides the end here. addMotions reports how far the swing reaches on each axis.
 */
#include "animation/EffectorWidgetMoveSin.h"

#include "core/XmlUtils.h"
#include "ui/Widget.h"
#include "ui/WidgetMotions.h"

#include <cmath>

EffectorWidgetMoveSin::EffectorWidgetMoveSin() = default;

EffectorWidgetMoveSin::EffectorWidgetMoveSin(Widget* target, const ofPoint& speed, const ofPoint& amplitude,
                                             const ofPoint& phaseLimit)
    : speed_(speed), amplitude_(amplitude), phaseLimit_(phaseLimit)
{
    setTarget(target);
}

void EffectorWidgetMoveSin::update(JTime dt)
{
    Effector::update(dt);
    Widget* target = getTarget();
    if (target == nullptr)
        return;
    // Setting z to 0 after the capture clears the marker even for a widget whose own z is
    // negative; otherwise the centre would be taken again from the wobbling position.
    if (centre_.z < 0.0f) {
        centre_ = target->getPosition();
        centre_.z = 0.0f;
    }
    double t = getLocalTime().seconds();
    // Half-cycles so far: speed 2 after 0.75 s gives 1.5, where the sine is -1 and the target
    // stands at the centre minus the amplitude.
    double ax = speed_.x * t;
    double ay = speed_.y * t;
    target->setPosition(ofPoint(static_cast<float>(centre_.x + amplitude_.x * std::sin(M_PI * ax)),
                                static_cast<float>(centre_.y + amplitude_.y * std::sin(M_PI * ay)), 0.0f));
    // Either axis passing its limit ends the wobble on both. With limit 2 and speed 4 that is the
    // first update after 0.5 s, one whole cycle.
    if ((phaseLimit_.x > 0.0f && ax > phaseLimit_.x) || (phaseLimit_.y > 0.0f && ay > phaseLimit_.y)) {
        target->setPosition(ofPoint(centre_.x, centre_.y, 0.0f));
        setFinished(true);
    }
}

void EffectorWidgetMoveSin::addMotions(WidgetMotions& motions, bool replayed) const
{
    const Widget* target = motionTarget(replayed);
    if (target == nullptr)
        return;
    // Before its first update the centre is where the target stands.
    const ofPoint centre = centre_.z < 0.0f ? target->getPosition() : centre_;
    // At speed 0 the sine stays 0, so the axis never leaves the centre whatever its amplitude.
    const float ax = speed_.x != 0.0f ? amplitude_.x : 0.0f;
    const float ay = speed_.y != 0.0f ? amplitude_.y : 0.0f;
    motions.holdPositions(*target, ofPoint(centre.x - ax, centre.y - ay, 0.0f),
                          ofPoint(centre.x + ax, centre.y + ay, 0.0f));
}

bool EffectorWidgetMoveSin::load(const TiXmlElement* element)
{
    EffectorWidget::load(element);
    speed_ = xmlAttrPointXY(element, "speed", ofPoint(0.0f, 0.0f, 0.0f));
    amplitude_ = xmlAttrPointXY(element, "amp", ofPoint(0.0f, 0.0f, 0.0f));
    phaseLimit_ = ofPoint(0.0f, 0.0f, 0.0f);
    return true;
}
