#pragma once

#include "core/WeakRef.h"
#include "planet/PlanetRotate.h"
#include "types/ofPoint.h"

class IPlanetControl;
class JTime;
class Widget;

// A background layer of the planet screen that shifts with the planet's
// offset (by its "offset_factor") and turns with the planet (by its
// "rotate_factor"). Without a layer every operation does nothing.
class PlanetParallax {
public:
    // Turns the layer to 45 degrees and reads its factors (1 each by default,
    // clamped to 0..1).
    void attach(IPlanetControl* control, Widget* layer);
    // The planet's turn of `delta` degrees, scaled by the rotate factor.
    void rotate(const JTime& time, int mode, float delta);
    void update(const JTime& dt);

    float getOffsetFactor() const { return offsetFactor_; }
    float getRotateFactor() const { return rotateFactor_; }
    const PlanetRotate::State& getState() const { return state_; }
    Widget* getLayer() const { return layer_.get(); }

    // One step of the layer's turn: the planet's, except that a decelerating
    // turn takes the shorter way round. Gives the angle in [0, 360).
    static float step(PlanetRotate::State& state, float dt);

private:
    // The planet's centre from the centre of its parent's bounds.
    ofPoint planetOffset() const;

    IPlanetControl* control_ = nullptr;
    WeakRef<Widget> layer_;
    float offsetFactor_ = 1.0f;
    float rotateFactor_ = 1.0f;
    PlanetRotate::State state_;
};
