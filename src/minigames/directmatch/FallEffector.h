#pragma once

#include "graphics/graphic/Effector.h"

namespace zo_directmatch {

class LayoutMatchDirect;
class RenderedMatch2Element;

// A tile falling to the centre of its target cell: waits until its start
// time, then gains `acceleration × dt` of speed on every update (so it falls
// faster at a higher frame rate), stops on the cell's centre, plays the
// landing and asks the screen for the landing click.
class FallEffector : public graphic::Effector {
public:
    FallEffector(LayoutMatchDirect* screen, int column, int row, RenderedMatch2Element* tile, float delay);

    void update(float dt) override;
    void apply() override;
    void onEnd() override;
    FallEffector* clone() const { return new FallEffector(*this); }

    LayoutMatchDirect* screen = nullptr;
    int targetColumn = 0;
    int targetRow = 0;
    float velocity = 0.0f;
    float acceleration = 50.0f;
    float lastFrameTime = 0.0f;
    RenderedMatch2Element* tile = nullptr;
};

} // namespace zo_directmatch
