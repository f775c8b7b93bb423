#pragma once

#include "ui/LayoutSwitchAnimation.h"

// "none": finished when made, so the switch completes at once and neither
// screen's alpha is touched.
class LayoutSwitchAnimationInstant : public LayoutSwitchAnimation {
public:
    LayoutSwitchAnimationInstant();
};
