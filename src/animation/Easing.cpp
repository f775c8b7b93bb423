/*
 * Provides the easing curves and a lookup by name that falls back to linear, so callers get a
 * function they can call without a null test.
 */
#include "animation/Easing.h"

#include "core/StringUtils.h"

#include <cmath>
#include <map>

namespace {

constexpr float kEasingPi = 3.14159265358979f;

} // namespace

float easeLinear(float t)
{
    return t;
}

float easeSinExpand(float t)
{
    return 1.0f - std::cos(t * kEasingPi / 2.0f);
}

float easeFullArc(float t)
{
    return (1.0f - std::cos(t * kEasingPi)) * 0.5f;
}

float easeSinDiminish(float t)
{
    return std::sin(t * kEasingPi / 2.0f);
}

float easeBounce(float t)
{
    // Both parts give 1 at t = 0.1. The swing then overshoots: at t = 0.2125, u is 0.125 and the
    // result is 1.2625.
    if (t <= 0.1f)
        return std::sqrt(10.0f * t);
    float u = (t - 0.1f) / 0.9f;
    return 1.0f + 0.3f * (1.0f - u) * std::sin(4.0f * kEasingPi * u);
}

EasingFunction getEasingFunction(const std::string& name)
{
    // Filled once, on first use, from any thread.
    static const std::map<std::string, EasingFunction> table = {
        {"linear", &easeLinear},          {"sinexpand", &easeSinExpand}, {"fullarc", &easeFullArc},
        {"sindiminish", &easeSinDiminish}, {"bounce", &easeBounce},
    };
    // Only the argument is lowered, so keys in the table must be lower case.
    auto found = table.find(toLower(name));
    return found != table.end() ? found->second : &easeLinear;
}
