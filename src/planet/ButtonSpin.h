#pragma once

// The turn of a held rotate button, coasting to a stop after release.
class ButtonSpin {
public:
    static constexpr float kDamping = 0.015f;

    void set(float speed, int direction)
    {
        speed_ = speed;
        direction_ = direction;
    }
    void stop() { set(0.0f, 0); }
    // Degrees for this frame; the speed then loses 1.5 %.
    float step(float dt);
    float getSpeed() const { return speed_; }
    int getDirection() const { return direction_; }

private:
    float speed_ = 0.0f;
    int direction_ = 0;
};
