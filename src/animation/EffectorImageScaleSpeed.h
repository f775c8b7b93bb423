#pragma once

#include "animation/EffectorImage.h"

class JImage;

// Grows the target's uniform scale so that its image's shown width grows by
// `speed` design units per second at scale 1. The rate is fixed at
// construction from the current image; without an image, or with one 0 wide,
// it is 0. Keeps no time of its own.
class EffectorImageScaleSpeed : public EffectorImage {
public:
    EffectorImageScaleSpeed(JImage* target, float speed);

    void update(JTime dt) override;

    float getRate() const { return rate_; }

private:
    float rate_ = 0.0f;
};
