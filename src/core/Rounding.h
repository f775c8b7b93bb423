#pragma once

// The nearest int, halves away from zero (2.5 -> 3, -2.5 -> -3). Defined for
// every float: NaN gives 0, a value beyond the int range the nearest int.
int roundToInt(float value);
// The integer part (towards zero) with the same guards as roundToInt.
int truncToInt(float value);
// A 64-bit value brought into the int range.
int clampToInt(long long value);
