/*
 * Each update reads the target's frame and writes back a position shifted by velocity times the
 * elapsed seconds, so a move made elsewhere is kept and built on.
 */
#include "animation/EffectorImageMoveSpeed.h"

#include "ui/Widget.h"

EffectorImageMoveSpeed::EffectorImageMoveSpeed(Widget* target, const ofPoint& velocity)
    : EffectorImage(target), velocity_(velocity)
{
}

void EffectorImageMoveSpeed::update(JTime dt)
{
    Widget* target = getTarget();
    if (target == nullptr)
        return;
    float seconds = static_cast<float>(dt.seconds());
    ofRectangle frame = target->getFrame();
    // x and y add up over the updates (x 20 at velocity 100 for 0.1 s becomes 30), while z is set
    // afresh and does not accumulate.
    target->setPosition(
        ofPoint(frame.x + velocity_.x * seconds, frame.y + velocity_.y * seconds, velocity_.z * seconds));
}
