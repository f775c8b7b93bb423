/*
 * Turns the planet widget from one angle to another over a given time. A relative turn becomes an
 * absolute one in rotateTo, begin fills the State, and on later frames update passes the frame
 * time to step and puts the returned angle on the widget. The rate in the State decides whether a
 * turn is running: at zero, update does nothing. begin and step work on whatever State they are
 * given and need no widget.
 */
#include "planet/PlanetRotate.h"

#include "core/Angle.h"
#include "core/Geometry.h"
#include "core/JTime.h"
#include "planet/IPlanetControl.h"
#include "ui/Widget.h"

#include <algorithm>
#include <cmath>

namespace planet_rotate_detail {

// Shorter than this the chord's point counts as the centre.
constexpr float kCentreLength = 1e-5f;

} // namespace planet_rotate_detail

float PlanetRotate::chordDirection(float startDegrees, float targetDegrees, float fraction)
{
    // The mix runs along a straight line, so the angle moves slowly at the ends and fastest in the
    // middle: from 0 to 90 degrees, a fraction of 0.25 gives about 18.4 degrees and 0.5 gives 45.
    const ofPoint point = lerpPoint(pointFromAngle(startDegrees), pointFromAngle(targetDegrees), fraction);
    if (pointLength(point) < planet_rotate_detail::kCentreLength)
        return 0.0f;
    return Angle::fromDegrees(angleOfVector(point)).getDegrees();
}

float PlanetRotate::step(State& state, float dt)
{
    // The rate starts at 1 / duration, so a timed turn of 2 seconds gains 0.05 progress in a frame
    // of 0.1 seconds.
    state.progress += dt * state.rate;
    float angle = 0.0f;
    if (state.mode == Decelerating) {
        state.rate -= dt * state.rate * (1.0f - (state.duration - state.progress) / state.duration);
        // Follows the plain numbers, not the shorter arc: 350 to 370 turns forward by 20 degrees,
        // 350 to 10 turns back by 340.
        angle = state.start + (state.progress / state.duration) * (state.target - state.start);
        if (state.progress >= state.duration)
            state.rate = 0.0f;
    } else {
        // A long frame may overshoot; holding progress at 1 makes the last angle the target
        // itself.
        state.progress = std::clamp(state.progress, 0.0f, 1.0f);
        angle = chordDirection(state.start, state.target, state.progress);
        if (state.progress >= 1.0f)
            state.rate = 0.0f;
    }
    return Angle::fromDegrees(angle).getDegrees();
}

Widget* PlanetRotate::widget() const
{
    return control_ != nullptr ? control_->getWidget() : nullptr;
}

void PlanetRotate::attach(IPlanetControl& control)
{
    control_ = &control;
    state_.rate = 0.0f;
    if (Widget* planet = widget())
        planet->setRotation(Angle::zero);
}

void PlanetRotate::rotateTo(const JTime& time, int mode, float angle)
{
    Widget* planet = widget();
    const Angle current = planet != nullptr ? Angle::fromDegrees(planet->getRotation().getDegrees()) : Angle::zero;
    if (planet != nullptr)
        planet->setRotation(current);
    // With a zero time begin leaves no turn for update to run, so the target is set here.
    if (!begin(state_, current.getDegrees(), angle, mode, time) && planet != nullptr)
        planet->setRotation(Angle::fromDegrees(angle));
}

bool PlanetRotate::begin(State& state, float start, float target, int mode, const JTime& time)
{
    state.start = start;
    state.target = target;
    state.mode = mode;
    state.progress = 0.0f;
    state.duration = static_cast<float>(time.seconds());
    state.rate = state.duration != 0.0f ? 1.0f / state.duration : 0.0f;
    return state.duration != 0.0f;
}

void PlanetRotate::rotateBy(const JTime& time, int mode, float delta)
{
    Widget* planet = widget();
    const float current = planet != nullptr ? planet->getRotation().getDegrees() : 0.0f;
    // Counts from the angle on show, not from the target of a running turn: at 45 degrees on the
    // way to 90, a delta of 10 aims at 55.
    rotateTo(time, mode, current + delta);
}

void PlanetRotate::update(const JTime& dt)
{
    if (!isActive())
        return;
    const float angle = step(state_, static_cast<float>(dt.seconds()));
    if (Widget* planet = widget())
        planet->setRotation(Angle::fromDegrees(angle));
}
