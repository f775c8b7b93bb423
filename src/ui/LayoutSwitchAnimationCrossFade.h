#pragma once

#include "ui/LayoutSwitchAnimation.h"

// "crossfade": over half a second the new screen fades in over the old one,
// which stays opaque. Both screens end opaque.
class LayoutSwitchAnimationCrossFade : public LayoutSwitchAnimation {
public:
    static constexpr double kDurationMs = 500.0;

    LayoutSwitchAnimationCrossFade();
    void apply(float value) override;
    void onFinished() override;

protected:
    // Finished once the local time has reached the duration.
    void finishWhenDue();
};
