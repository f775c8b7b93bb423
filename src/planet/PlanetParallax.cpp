/*
 * Shifts and turns a layer along with the planet. The shift is worked out anew on each update from
 * the planet's offset and the mover's maxOffset, so it keeps no state. The turn is started by
 * rotate and lives in a PlanetRotate state, which update steps while its rate is above a small
 * threshold. Until attach has supplied both a control and a layer, the calls do nothing.
 */
#include "planet/PlanetParallax.h"

#include "core/Angle.h"
#include "core/JTime.h"
#include "graphics/ScreenScaler.h"
#include "planet/IPlanetControl.h"
#include "planet/PlanetMover.h"
#include "ui/Widget.h"

#include <algorithm>
#include <cmath>

namespace planet_parallax_detail {

constexpr float kMinRate = 0.0001f;

// Gives the shorter way round, with its sign: 270 becomes -90 and -350 becomes 10, while 180 and
// -180 stay as they are.
float wrapDegrees(float degrees)
{
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped > 180.0f)
        wrapped -= 360.0f;
    else if (wrapped < -180.0f)
        wrapped += 360.0f;
    return wrapped;
}

float sign(float value)
{
    return value > 0.0f ? 1.0f : value < 0.0f ? -1.0f : 0.0f;
}

} // namespace planet_parallax_detail

void PlanetParallax::attach(IPlanetControl* control, Widget* layer)
{
    control_ = control;
    layer_.reset(layer);
    // A turn begun on the former layer must not go on with the new one.
    state_ = PlanetRotate::State();
    if (layer == nullptr)
        return;
    layer->setRotation(Angle::fromDegrees(45.0));
    offsetFactor_ = std::clamp(layer->getFloat("offset_factor", 1.0f), 0.0f, 1.0f);
    rotateFactor_ = std::clamp(layer->getFloat("rotate_factor", 1.0f), 0.0f, 1.0f);
}

void PlanetParallax::rotate(const JTime& time, int mode, float delta)
{
    Widget* layer = layer_.get();
    if (control_ == nullptr || layer == nullptr)
        return;
    const Angle current = Angle::fromDegrees(layer->getRotation().getDegrees());
    layer->setRotation(current);
    // The layer turns by only a share of delta: a factor of 0.5 makes 90 degrees 45.
    const float target = current.getDegrees() + rotateFactor_ * delta;
    // When no timed turn is begun, the target angle is set at once.
    if (!PlanetRotate::begin(state_, current.getDegrees(), target, mode, time))
        layer->setRotation(Angle::fromDegrees(target));
}

float PlanetParallax::step(PlanetRotate::State& state, float dt)
{
    if (state.mode != PlanetRotate::Decelerating)
        return PlanetRotate::step(state, dt);
    state.progress += dt * state.rate;
    // The bracket equals progress / duration, so braking grows along the way. With duration 1,
    // progress 0.4, rate 1 and dt 0.1, progress becomes 0.5 and the rate 0.95.
    state.rate -= dt * state.rate * (1.0f - (state.duration - state.progress) / state.duration);
    const float angle =
        state.start + planet_parallax_detail::wrapDegrees(state.target - state.start) * state.progress / state.duration;
    // A zero rate is what makes update stop stepping.
    if (state.progress >= state.duration)
        state.rate = 0.0f;
    return Angle::fromDegrees(angle).getDegrees();
}

// Uses the control unchecked; update tests it before calling.
ofPoint PlanetParallax::planetOffset() const
{
    Widget* planet = control_->getWidget();
    if (planet == nullptr || planet->getParent() == nullptr)
        return ofPoint();
    const ofRectangle frame = planet->getFrame();
    const ofRectangle area = planet->getParent()->getBounds();
    return ofPoint(frame.x + frame.width / 2 - (area.x + area.width / 2),
                   frame.y + frame.height / 2 - (area.y + area.height / 2));
}

void PlanetParallax::update(const JTime& dt)
{
    using planet_parallax_detail::sign;
    Widget* layer = layer_.get();
    if (control_ == nullptr || layer == nullptr)
        return;
    // The shift follows the planet's offset from the centre of its area.
    const float reach = control_->getMover()->maxOffset();
    const ofPoint offset = planetOffset();
    const ScreenScaler& scaler = ScreenScaler::instance();
    const ofRectangle bounds = layer->getBounds();
    const float bx = (bounds.width - static_cast<float>(scaler.getDesignWidth())) / 2.0f;
    const float by = (bounds.height - static_cast<float>(scaler.getDesignHeight())) / 2.0f;
    const float fx = reach > 0.0f ? std::clamp(std::fabs(offset.x) / reach, 0.0f, 1.0f) : 0.0f;
    const float fy = reach > 0.0f ? std::clamp(std::fabs(offset.y) / reach, 0.0f, 1.0f) : 0.0f;
    // Half the layer's surplus over the design size is the room to move. A 1200 wide layer on a
    // 1000 design has bx 100: x is -100 when centred, and 0 or -200 at full reach with factor 1.
    // The clamped shares keep a larger layer covering the design area.
    layer->setPosition(bx * fx * sign(offset.x) * offsetFactor_ - bx, by * fy * sign(offset.y) * offsetFactor_ - by);

    if (std::fabs(state_.rate) > planet_parallax_detail::kMinRate)
        layer->setRotation(Angle::fromDegrees(step(state_, static_cast<float>(dt.seconds()))));
}
