/*
 * Holds two motions in one class: the constructor chosen sets `kind`, and apply then writes either
 * the node's offset or its rotation. The fields of the other motion keep their zero defaults.
 */
#include "graphics/graphic/ShakeEffector.h"

#include "graphics/graphic/Angles.h"
#include "graphics/graphic/Graphic.h"
#include "types/ofPoint.h"

#include <cmath>

namespace graphic {

ShakeEffector::ShakeEffector(float start, float end, bool loop, float amplitudeX, float frequencyX,
                             float amplitudeY, float frequencyY)
    : Effector(start, end, loop), amplitudeX(amplitudeX), frequencyX(frequencyX), amplitudeY(amplitudeY),
      frequencyY(frequencyY), kind(0)
{
}

ShakeEffector::ShakeEffector(float start, float end, bool loop, float from, float to, int unused, int cycles)
    : Effector(start, end, loop), kind(1), from(from), to(to), unused(unused), cycles(cycles)
{
}

void ShakeEffector::apply()
{
    if (kind == 0) {
        // Measured from time 0, not from the window's start.
        const float f = 1.0f - time / end;
        // f reaches 0 at the end time, so both sines vanish and the node finishes without an
        // offset.
        target->setOffset(ofPoint(amplitudeX * std::sin(frequencyX * f), amplitudeY * std::sin(frequencyY * f)));
    } else if (kind == 1) {
        const float p = (time - start) / (end - start);
        // The added angle makes the sine start at 0.5, halfway between the two values. From 0 to
        // 0.2 starts at 0.1 and swings between 0.2 and -0.2; whole cycles end where they began.
        target->setRotation(from + std::sin(p * static_cast<float>(cycles) * kPi * 2.0f + kSixthPi) * (to - from));
    }
}

} // namespace graphic
