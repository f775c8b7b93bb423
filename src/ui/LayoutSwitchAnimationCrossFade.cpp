/*
 * Fades by changing the new screen's alpha alone and ends by elapsed time.
 */
#include "ui/LayoutSwitchAnimationCrossFade.h"

LayoutSwitchAnimationCrossFade::LayoutSwitchAnimationCrossFade()
{
    setDuration(JTime::fromMilliseconds(kDurationMs));
}

void LayoutSwitchAnimationCrossFade::apply(float value)
{
    setScreenAlpha(newRef(), clampUnit(value));
    finishWhenDue();
}

void LayoutSwitchAnimationCrossFade::onFinished()
{
    makeOpaque();
}

void LayoutSwitchAnimationCrossFade::finishWhenDue()
{
    // Tested on time rather than on the faded value, so the value passed to apply cannot end the
    // fade early.
    if (getLocalTime() >= getDuration())
        setFinished(true);
}
