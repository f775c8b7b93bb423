#pragma once

#include "animation/EffectorWidgetRectangle.h"
#include "animation/EffectorWidgetSetVisible.h"
#include "types/ofRectangle.h"

class Widget;

// The effects that the landscape field's pages and group panes build their
// opening and closing animations from.
namespace landscape_effects {

// Shows or hides the target once the delay has passed.
inline Effector* visibility(Widget* target, bool visible, double delaySeconds = 0.0)
{
    auto* effector = new EffectorWidgetSetVisible(visible);
    effector->setTarget(target);
    effector->setDelay(JTime::fromSeconds(delaySeconds));
    return effector;
}

// Tweens the target's frame.
inline Effector* rectangle(Widget* target, const ofRectangle& from, const ofRectangle& to, double seconds)
{
    auto* effector = new EffectorWidgetRectangle();
    effector->setTarget(target);
    effector->setFrom(from);
    effector->setTo(to);
    effector->setDuration(JTime::fromSeconds(seconds));
    return effector;
}

// The zero-size rectangle at the frame's centre.
inline ofRectangle centrePoint(const ofRectangle& frame)
{
    return ofRectangle(frame.x + frame.width * 0.5f, frame.y + frame.height * 0.5f, 0.0f, 0.0f);
}

} // namespace landscape_effects
