#include "animation/EffectorWidgetMoveSin.h"

#include "core/XmlUtils.h"
#include "ui/Widget.h"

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
    if (centre_.z < 0.0f) {
        centre_ = target->getPosition();
        centre_.z = 0.0f;
    }
    double t = getLocalTime().seconds();
    double ax = speed_.x * t;
    double ay = speed_.y * t;
    target->setPosition(ofPoint(static_cast<float>(centre_.x + amplitude_.x * std::sin(M_PI * ax)),
                                static_cast<float>(centre_.y + amplitude_.y * std::sin(M_PI * ay)), 0.0f));
    if ((phaseLimit_.x > 0.0f && ax > phaseLimit_.x) || (phaseLimit_.y > 0.0f && ay > phaseLimit_.y)) {
        target->setPosition(ofPoint(centre_.x, centre_.y, 0.0f));
        setFinished(true);
    }
}

bool EffectorWidgetMoveSin::load(const TiXmlElement* element)
{
    EffectorWidget::load(element);
    speed_ = xmlAttrPointXY(element, "speed", ofPoint(0.0f, 0.0f, 0.0f));
    amplitude_ = xmlAttrPointXY(element, "amp", ofPoint(0.0f, 0.0f, 0.0f));
    phaseLimit_ = ofPoint(0.0f, 0.0f, 0.0f);
    return true;
}
