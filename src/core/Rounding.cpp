/*
 * Converts numbers to int with limits checked before the cast, since casting an out-of-range
 * floating value is undefined in C++.
 */
#include "core/Rounding.h"

#include <cmath>
#include <limits>

int roundToInt(float value)
{
    if (std::isnan(value))
        return 0;
    double rounded = std::round(static_cast<double>(value));
    // A double holds both int limits exactly, so these comparisons are precise.
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

int truncToInt(float value)
{
    if (std::isnan(value))
        return 0;
    // The value is already whole, so rounding cannot change it: 2.7 becomes 2.
    return roundToInt(std::trunc(value));
}

int clampToInt(long long value)
{
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}
