/*
 * Moves both alphas in opposite directions: at 0.25 the old screen has 0.75, the new one 0.25.
 */
#include "ui/LayoutSwitchAnimationCrossFade2.h"

void LayoutSwitchAnimationCrossFade2::apply(float value)
{
    float v = clampUnit(value);
    setScreenAlpha(oldRef(), 1.0f - v);
    setScreenAlpha(newRef(), v);
    finishWhenDue();
}
