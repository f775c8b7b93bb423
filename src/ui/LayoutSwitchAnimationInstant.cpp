/*
 * Sets the finished flag on construction, so it needs no apply to end.
 */
#include "ui/LayoutSwitchAnimationInstant.h"

LayoutSwitchAnimationInstant::LayoutSwitchAnimationInstant()
{
    setFinished(true);
}
