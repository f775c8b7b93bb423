#include "core/Angle.h"

#include <cmath>

namespace angle_detail {

constexpr float kDegreesToRadians = 0.017453292f;

} // namespace angle_detail

const Angle Angle::zero;

Angle Angle::fromDegrees(double degrees)
{
    Angle angle;
    angle.assign(degrees);
    return angle;
}

Angle Angle::fromRadians(double radians)
{
    return fromDegrees(radians * (180.0 / 3.141592653589793));
}

Angle Angle::fromTurns(double turns)
{
    return fromDegrees(turns * 360.0);
}

void Angle::normalize()
{
    assign(degrees_);
}

void Angle::assign(double x)
{
    // x minus the whole turns it holds, keeping its sign (exact for any size).
    double value = std::fmod(x, 360.0);
    if (value < 0.0)
        value += 360.0;
    degrees_ = static_cast<float>(value);
    // A value just below 360 in double can round up to 360 in float.
    if (degrees_ >= 360.0f)
        degrees_ = 0.0f;
}

float Angle::getRadians() const
{
    return degrees_ * angle_detail::kDegreesToRadians;
}

float Angle::getTurns() const
{
    return degrees_ / 360.0f;
}

Angle& Angle::operator+=(const Angle& other)
{
    assign(static_cast<double>(degrees_) + other.degrees_);
    return *this;
}

Angle& Angle::operator-=(const Angle& other)
{
    assign(static_cast<double>(degrees_) - other.degrees_);
    return *this;
}

Angle Angle::operator+(const Angle& other) const
{
    Angle result(*this);
    result += other;
    return result;
}

Angle Angle::operator-(const Angle& other) const
{
    Angle result(*this);
    result -= other;
    return result;
}
