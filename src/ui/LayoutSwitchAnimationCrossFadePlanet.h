#pragma once

#include "ui/LayoutSwitchAnimation.h"

// "crossfade_planet": a 0.1 s cross-fade, the old screen fading out as the new
// one fades in. Entering the game screen "Groups", it starts that screen's
// "show_scene" animation controller (forced) in the first frame of the fade,
// once per switch. Both screens end opaque.
class LayoutSwitchAnimationCrossFadePlanet : public LayoutSwitchAnimation {
public:
    static constexpr double kDurationMs = 100.0;

    LayoutSwitchAnimationCrossFadePlanet();
    void apply(float value) override;
    void onFinished() override;

private:
    // Starts "show_scene" when the new screen is "Groups".
    void prepare();

    bool prepared_ = false;
};
