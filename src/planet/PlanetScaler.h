#pragma once

#include "core/JTime.h"
#include "planet/PlanetControllerComponent.h"

// The planet's zoom: a level in −1 … 1 that moves at constant speed to its
// target while the widget's scale follows over the same time. Every scale
// change settles the planet back within reach at once.
class PlanetScaler : public PlanetControllerComponent {
public:
    // −1 → 0.75, 0 → 1, 1 → 1.75, linear between; held at the ends.
    static float levelToScale(float level);

    void attach(IPlanetControl& control) override { control_ = &control; }
    void update(const JTime& dt) override;
    bool isActive() const override { return level_ != targetLevel_; }

    void zoomTo(const JTime& time, float level);
    // Relative to the target level.
    void zoomBy(const JTime& time, float delta);
    // Shows the current level's scale at once.
    void applyZoom();

    float getLevel() const { return level_; }
    float getTargetLevel() const { return targetLevel_; }

private:
    void showScale(float scale);

    IPlanetControl* control_ = nullptr;
    float level_ = 0.0f;
    float targetLevel_ = 0.0f;
    float speed_ = 0.0f;
    float fromScale_ = 0.0f;
    float toScale_ = 0.0f;
    JTime elapsed_;
    JTime duration_;
};
