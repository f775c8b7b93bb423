#pragma once

#include "planet/PlanetControllerComponent.h"
#include "types/ofPoint.h"

class Widget;

// Where the planet's centre lies on the screen: eased moves, recentring and
// settling back within reach of the viewport's centre. A settle asked for
// while a move runs waits for it.
class PlanetMover : public PlanetControllerComponent {
public:
    enum Easing { Linear = 0, SquareRoot = 1, Square = 2, SineInOut = 3 };

    struct Record {
        ofPoint start;
        ofPoint target;
        float duration = 0.0f; // seconds
        float progress = 0.0f;
        int mode = Linear;
        bool active = false;
    };

    // The eased factor of a progress; unknown modes are linear.
    static float ease(int mode, float progress);
    // Advances the record by dt seconds and gives the point it reaches; a
    // record of no duration ends on its first step. Inactive afterwards when it
    // reached its target.
    static ofPoint step(Record& record, float dt);

    void attach(IPlanetControl& control) override;
    void update(const JTime& dt) override;
    bool isActive() const override { return current_.active || pending_.active; }

    // To the viewport's centre over the seconds; at once for 0.
    void recentre(float seconds);
    void moveTo(const ofPoint& point, const JTime& time, int mode);
    void moveBy(const ofPoint& delta, const JTime& time, int mode);
    // How far the planet's centre may lie from the viewport's centre.
    float maxOffset() const;
    // The planet's centre brought within `maxOffset` of the viewport's centre.
    ofPoint clampedCentre() const;
    // Back within reach over the seconds (after the running move, if any).
    void settle(float seconds);
    // Brings a point of the planet widget's own coordinates to the viewport's centre.
    void focusOn(const ofPoint& point, const JTime& time);

    // The centre of the planet widget's frame (zero without a widget).
    ofPoint getCentre() const;
    void setCentre(const ofPoint& centre);
    const Record& getCurrent() const { return current_; }
    const Record& getPending() const { return pending_; }

private:
    Widget* widget() const;
    ofPoint viewportCentre() const;
    void fill(Record& record, const ofPoint& target, float seconds, int mode);

    IPlanetControl* control_ = nullptr;
    Record current_;
    Record pending_;
};
