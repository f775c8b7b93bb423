#pragma once

#include "planet/PlanetControllerComponent.h"

class JTime;
class Widget;

// The planet's turn: timed (the shorter arc, fastest half-way) or
// decelerating (the rate shrinks with the progress made, so the turn stops
// short of its target and stays active until the next one replaces it).
class PlanetRotate : public PlanetControllerComponent {
public:
    enum Mode { Timed = 0, Decelerating = 1 };

    struct State {
        float start = 0.0f;
        float target = 0.0f;
        float progress = 0.0f;
        int mode = Timed;
        float duration = 0.0f; // seconds
        float rate = 0.0f;
    };

    // A new turn from `start` to `target` over the time; false for a zero
    // time, after which the turn is over and the caller places the target.
    static bool begin(State& state, float start, float target, int mode, const JTime& time);
    // Advances the state by dt seconds and gives the angle, in [0, 360).
    static float step(State& state, float dt);
    // The direction of the point at the fraction on the line between the two
    // angles' unit vectors; 0 where the line passes the centre.
    static float chordDirection(float startDegrees, float targetDegrees, float fraction);

    void attach(IPlanetControl& control) override;
    void update(const JTime& dt) override;
    bool isActive() const override { return state_.rate > 0.0f; }

    void rotateTo(const JTime& time, int mode, float angle);
    void rotateBy(const JTime& time, int mode, float delta);

    const State& getState() const { return state_; }

private:
    Widget* widget() const;

    IPlanetControl* control_ = nullptr;
    State state_;
};
