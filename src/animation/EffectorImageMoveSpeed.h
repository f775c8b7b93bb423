#pragma once

#include "animation/EffectorImage.h"
#include "types/ofPoint.h"

// Moves the target at a constant velocity (design units per second); z is
// the velocity's z times the frame time. Keeps no time of its own.
class EffectorImageMoveSpeed : public EffectorImage {
public:
    EffectorImageMoveSpeed(Widget* target, const ofPoint& velocity);

    void update(JTime dt) override;

private:
    ofPoint velocity_;
};
