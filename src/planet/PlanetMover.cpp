/*
 * Keeps the planet's centre moving with two records: the current move, stepped by each update, and
 * one pending settle. A new move overwrites the current record and starts from where the planet is
 * now, so it takes over without a jump, while a pending settle stays and runs afterwards.
 * Positions are handled as centres and turned into widget positions only in setCentre. The control
 * must be attached first; without it or its widget nothing moves.
 */
#include "planet/PlanetMover.h"

#include "core/Geometry.h"
#include "core/JTime.h"
#include "planet/IPlanetControl.h"
#include "types/ofRectangle.h"
#include "ui/Widget.h"

#include <algorithm>
#include <cmath>

namespace planet_mover_detail {

constexpr float kPi = 3.14159265358979f;

} // namespace planet_mover_detail

float PlanetMover::ease(int mode, float progress)
{
    switch (mode) {
    case SineInOut:
        return (std::sin(progress * planet_mover_detail::kPi - planet_mover_detail::kPi / 2.0f) + 1.0f) / 2.0f;
    case SquareRoot:
        return std::sqrt(std::max(progress, 0.0f));
    case Square:
        return progress * progress;
    default:
        return progress;
    }
}

ofPoint PlanetMover::step(Record& record, float dt)
{
    // A record of no duration is done at once, whatever the time step (also 0).
    record.progress = record.duration > 0.0f ? record.progress + dt / record.duration : 1.0f;
    // Returns the target itself rather than an eased point, so a long frame cannot overshoot and
    // rounding leaves no remainder. With a duration of 0.5 and steps of 0.1, progress grows by 0.2
    // each time.
    if (record.progress >= 1.0f) {
        record.active = false;
        return record.target;
    }
    const float e = ease(record.mode, record.progress);
    return ofPoint(record.start.x + (record.target.x - record.start.x) * e,
                   record.start.y + (record.target.y - record.start.y) * e,
                   record.start.z + (record.target.z - record.start.z) * e);
}

Widget* PlanetMover::widget() const
{
    return control_ != nullptr ? control_->getWidget() : nullptr;
}

ofPoint PlanetMover::viewportCentre() const
{
    if (control_ == nullptr)
        return ofPoint();
    const ofRectangle viewport = control_->getViewport();
    return ofPoint(viewport.x + viewport.width / 2.0f, viewport.y + viewport.height / 2.0f);
}

ofPoint PlanetMover::getCentre() const
{
    Widget* planet = widget();
    if (planet == nullptr)
        return ofPoint();
    const ofRectangle frame = planet->getFrame();
    return ofPoint(frame.x + frame.width / 2.0f, frame.y + frame.height / 2.0f);
}

// Takes the middle of the bounds off the wanted centre: for bounds of 200 by 100 at the origin,
// centre (400, 300) gives position (300, 250).
void PlanetMover::setCentre(const ofPoint& centre)
{
    Widget* planet = widget();
    if (planet == nullptr)
        return;
    const ofRectangle bounds = planet->getBounds();
    planet->setPosition(ofPoint(centre.x - (bounds.x + bounds.width / 2.0f),
                                centre.y - (bounds.y + bounds.height / 2.0f), centre.z));
}

// Keeps a plain pointer, so the control must outlive its use here. Both moves are dropped, as they
// belong to the former control's planet.
void PlanetMover::attach(IPlanetControl& control)
{
    control_ = &control;
    current_.active = false;
    pending_.active = false;
    recentre(0.0f);
}

void PlanetMover::fill(Record& record, const ofPoint& target, float seconds, int mode)
{
    record.start = getCentre();
    record.target = target;
    record.duration = seconds;
    record.progress = 0.0f;
    record.mode = mode;
    record.active = true;
}

void PlanetMover::recentre(float seconds)
{
    if (widget() == nullptr)
        return;
    if (seconds == 0.0f) {
        setCentre(viewportCentre());
        current_.active = false;
        return;
    }
    fill(current_, viewportCentre(), seconds, SineInOut);
}

void PlanetMover::moveTo(const ofPoint& point, const JTime& time, int mode)
{
    if (time == JTime::zero) {
        setCentre(point);
        current_.active = false;
        return;
    }
    fill(current_, point, static_cast<float>(time.seconds()), mode);
}

// Counts from the present centre, not from the target of a running move: halfway from 0 to 100, a
// delta of 10 leads to 60.
void PlanetMover::moveBy(const ofPoint& delta, const JTime& time, int mode)
{
    const ofPoint centre = getCentre();
    moveTo(ofPoint(centre.x + delta.x, centre.y + delta.y, centre.z + delta.z), time, mode);
}

float PlanetMover::maxOffset() const
{
    Widget* planet = widget();
    if (planet == nullptr || control_ == nullptr)
        return 0.0f;
    const float w = planet->getBounds().width;
    const ofRectangle viewport = control_->getViewport();
    // The smaller result wins, so the shorter viewport side decides. Width 1000, viewport 800 by
    // 600 and scale 1 give (400 + 600) * 0.5 = 500.
    return std::min(0.4f * w + viewport.width, 0.4f * w + viewport.height) * 0.5f * planet->getScaleX();
}

ofPoint PlanetMover::clampedCentre() const
{
    const ofPoint centre = getCentre();
    const ofPoint middle = viewportCentre();
    const ofPoint d(centre.x - middle.x, centre.y - middle.y);
    const float length = pointLength(d);
    const float limit = maxOffset();
    // Within reach the centre is returned unchanged, which also keeps a zero length out of the
    // division below. Otherwise the direction stays and the length shrinks: offset (600, 800) with
    // limit 500 becomes (300, 400).
    if (length <= limit)
        return centre;
    return ofPoint(middle.x + d.x / length * limit, middle.y + d.y / length * limit, centre.z);
}

void PlanetMover::settle(float seconds)
{
    if (widget() == nullptr)
        return;
    // For a pending record the start and target filled in here are provisional; update takes both
    // again when the move begins.
    fill(current_.active ? pending_ : current_, clampedCentre(), seconds, SineInOut);
}

void PlanetMover::focusOn(const ofPoint& point, const JTime& time)
{
    Widget* planet = widget();
    if (planet == nullptr)
        return;
    const ofRectangle bounds = planet->getBounds();
    const ofPoint middle = viewportCentre();
    const ofPoint destination(middle.x - (bounds.x + bounds.width / 2.0f - point.x),
                              middle.y - (bounds.y + bounds.height / 2.0f - point.y), point.z);
    moveTo(destination, time, SineInOut);
}

void PlanetMover::update(const JTime& dt)
{
    // The earlier move has shifted the planet since the settle was asked for, so start and target
    // are taken afresh; duration and easing stay. Resetting the pending record lets isActive turn
    // false at the end.
    if (!current_.active && pending_.active) {
        current_ = pending_;
        current_.start = getCentre();
        current_.target = clampedCentre();
        pending_ = Record();
    }
    if (current_.active)
        setCentre(step(current_, static_cast<float>(dt.seconds())));
}
