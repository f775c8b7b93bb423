/*
 * Moves the planet's zoom level to a target at constant speed and shows the matching scale on the
 * widget. zoomTo either jumps to the clamped target or records the speed, the time and the two end
 * scales; update then advances level and scale side by side until both arrive. Scale changes go
 * through showScale, which does nothing until a control with a widget is attached.
 */
#include "planet/PlanetScaler.h"

#include "planet/IPlanetControl.h"
#include "planet/PlanetMover.h"
#include "ui/Widget.h"

#include <algorithm>
#include <cmath>

namespace planet_scaler_detail {

constexpr float kLevelSlack = 1e-5f;

} // namespace planet_scaler_detail

float PlanetScaler::levelToScale(float level)
{
    // The slope differs on the two sides of 0: level -0.5 gives 0.875, level 0.5 gives 1.375.
    level = std::max(level, -1.0f);
    if (level < 0.0f)
        return 1.0f - 0.25f * std::fabs(level);
    if (level == 0.0f)
        return 1.0f;
    if (level <= 1.0f)
        return 1.0f + 0.75f * level;
    return 1.75f;
}

void PlanetScaler::zoomTo(const JTime& time, float level)
{
    const float old = level_;
    targetLevel_ = std::clamp(level, -1.0f, 1.0f);
    if (time == JTime::zero || targetLevel_ == level_) {
        level_ = targetLevel_;
        if (old != level)
            applyZoom();
        speed_ = 0.0f;
        return;
    }
    // In levels per second: from -1 to 1 in 4 seconds is 0.5.
    speed_ = static_cast<float>(std::fabs(targetLevel_ - level_) / time.seconds());
    fromScale_ = levelToScale(level_);
    toScale_ = levelToScale(targetLevel_);
    duration_ = time;
    elapsed_ = JTime::zero;
}

void PlanetScaler::zoomBy(const JTime& time, float delta)
{
    // Building on the target lets quick calls add up: two deltas of 0.25 from level 0 aim at 0.5
    // even if the first is still moving.
    zoomTo(time, targetLevel_ + delta);
}

void PlanetScaler::showScale(float scale)
{
    if (control_ == nullptr || control_->getWidget() == nullptr)
        return;
    control_->getWidget()->setScale(scale);
    if (PlanetMover* mover = control_->getMover())
        mover->settle(0.0f);
}

void PlanetScaler::applyZoom()
{
    level_ = std::clamp(level_, -1.0f, 1.0f);
    showScale(levelToScale(level_));
}

void PlanetScaler::update(const JTime& dt)
{
    if (!isActive())
        return;
    elapsed_ += dt;
    const float p = duration_ > JTime::zero ? static_cast<float>(std::clamp(elapsed_.ratio(duration_), 0.0, 1.0)) : 1.0f;
    const float remaining = targetLevel_ - level_;
    const float step = static_cast<float>(dt.seconds()) * speed_ * (remaining > 0.0f ? 1.0f : -1.0f);
    // The level and the scale end together, whatever rounding the frame
    // steps gather (a level a millionth short counts as there).
    const bool arrives = std::fabs(remaining) - std::fabs(step) < planet_scaler_detail::kLevelSlack;
    // The scale runs straight between its end values, not through levelToScale: half way from
    // level -1 to 1 it shows 1.25.
    showScale(arrives ? toScale_ : fromScale_ + (toScale_ - fromScale_) * p);
    if (arrives)
        level_ = targetLevel_;
    else
        level_ += step;
}
