#pragma once

#include <string>

// An easing function maps a progress in [0, 1] to the value an effector applies.
using EasingFunction = float (*)(float);

// t
float easeLinear(float t);
// 1 − cos(t·π/2)
float easeSinExpand(float t);
// (1 − cos(t·π)) · 0.5
float easeFullArc(float t);
// sin(t·π/2)
float easeSinDiminish(float t);
// √(10·t) up to 0.1, then a swing about 1 that decays to exactly 1 at t = 1.
float easeBounce(float t);

// The easing registered under `name` ("linear", "sinexpand", "fullarc",
// "sindiminish", "bounce"), compared without regard to letter case; linear for
// any other name. The same name always gives the same function.
EasingFunction getEasingFunction(const std::string& name);
