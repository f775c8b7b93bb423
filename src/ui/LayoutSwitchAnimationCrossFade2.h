#pragma once

#include "ui/LayoutSwitchAnimationCrossFade.h"

// "crossfade2": over half a second the old screen fades out while the new one
// fades in. Both screens end opaque.
class LayoutSwitchAnimationCrossFade2 : public LayoutSwitchAnimationCrossFade {
public:
    void apply(float value) override;
};
