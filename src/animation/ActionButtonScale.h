#pragma once

#include "animation/ActionScale.h"

// Animates the press scale of a button ("EfxButtonScaleXY"): the factors that
// multiply the button's scale only while it is drawn, so a press can shrink
// and restore it without touching its frame, its touch tests or the scale set
// by other animations. The ends are always taken as given (the mode letters
// have no effect), and no exact end value is set: the last press scale
// written stays. A target that is not a button is left alone; the action
// still ends after its duration.
class ActionButtonScale : public ActionScale {
public:
    void apply(float value) override;
};
