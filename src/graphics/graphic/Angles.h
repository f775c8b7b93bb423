#pragma once

// The float angle constants of the scene nodes, effectors and modifiers.
namespace graphic {

inline constexpr float kHalfPi = 1.5707964f;
inline constexpr float kPi = 3.1415927f;
inline constexpr float kTwoPi = 6.2831855f;
inline constexpr float kSixthPi = 0.5235988f;
inline constexpr float kThreeHalvesPi = 4.712389f;
inline constexpr double kDegreesPerRadian = 57.29577951308232;

} // namespace graphic
