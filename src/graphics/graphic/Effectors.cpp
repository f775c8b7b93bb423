/*
 * Moves, fades, scales, turns, shakes and squashes a node while its time window passes. The base
 * class advances the time, calls onStart on entering the window and apply on the updates inside
 * it. There apply turns the time into a fraction, eased where a modifier is present, and writes
 * the result through the target's setters. The jelly and wall effects fix a reference point in
 * onStart, which their apply relies on.
 */
#include "graphics/graphic/Effectors.h"

#include "core/Rounding.h"
#include "graphics/graphic/Angles.h"
#include "graphics/graphic/Graphic.h"

#include <cmath>

namespace graphic {

namespace {

float windowFraction(const Effector& e)
{
    // An empty window counts as complete, which also avoids dividing by zero.
    return e.start < e.end ? (e.time - e.start) / (e.end - e.start) : 1.0f;
}

} // namespace

// ---------------------------------------------------------------- alpha

void AlphaEffector::apply()
{
    const float h = windowFraction(*this);
    target->setAlpha(truncToInt(from + h * (to - from)));
}

void AlphaEffector::onEnd()
{
    target->setAlpha(truncToInt(to));
}

// ---------------------------------------------------------------- shake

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
        // The amplitude stays constant while the angle runs down from the frequency to 0, so the
        // offset is back at zero when time reaches the end.
        target->setOffset(ofPoint(amplitudeX * std::sin(frequencyX * f), amplitudeY * std::sin(frequencyY * f)));
    } else if (kind == 1) {
        const float p = (time - start) / (end - start);
        // The phase of π/6 makes the sine 0.5 at whole cycles: from 0 to 0.2 the node starts and
        // ends at 0.1 and swings as far as 0.2 either way.
        target->setRotation(from + std::sin(p * static_cast<float>(cycles) * kPi * 2.0f + kSixthPi) * (to - from));
    }
}

// ---------------------------------------------------------------- jelly

void JellyEffector::onStart()
{
    // The edge comes from the unscaled size around the rest point, with integer halving: a width
    // of 5 puts it 2 units away.
    const int w = target->getWidth();
    const int h = target->getHeight();
    switch (side) {
    case 1:
        edge = ofPoint(rest.x - static_cast<float>(w / 2), rest.y);
        directionX = -1.0f;
        directionY = 0.0f;
        break;
    case 2:
        edge = ofPoint(rest.x + static_cast<float>(w / 2), rest.y);
        directionX = 1.0f;
        directionY = 0.0f;
        break;
    case 3:
        edge = ofPoint(rest.x, rest.y + static_cast<float>(h / 2));
        directionX = 0.0f;
        directionY = 1.0f;
        break;
    case 4:
        edge = ofPoint(rest.x, rest.y - static_cast<float>(h / 2));
        directionX = 0.0f;
        directionY = -1.0f;
        break;
    default:
        directionX = -1.0f;
        directionY = -1.0f;
        break;
    }
}

void JellyEffector::apply()
{
    // The closing apply of a non-looping effector comes at exactly the end time, outside the
    // window, so the node keeps the pose of its last update inside it.
    if (!isInsideWindow())
        return;
    const float p = (time - start) / (end - start);
    // Starting at three quarters of a turn makes the sine −1, so the distance d begins at 0. With
    // amplitude 40 and one cycle, p = 0.5 gives k = 1, a = 10 and d = 20; at p = 1 it is 0 again.
    const float k = std::sin(p * static_cast<float>(cycles) * kTwoPi + kThreeHalvesPi);
    const float a = (1.0f - p) * static_cast<float>(amplitude) * 0.5f;
    const float d = a + k * a;
    target->setPosition(ofPoint(rest.x + directionX * d, rest.y + directionY * d));
    if (mode != 1)
        return;
    const ofPoint position = target->getPosition();
    if (side == 1 || side == 2) {
        // Scales the node so that its side stays on the edge: with width 100 and the centre moved
        // from 50 to 40 units away, s is 0.8 and the height grows to 1.06.
        const float s = std::fabs(2.0f * (edge.x - position.x) / static_cast<float>(target->getWidth()));
        target->setScaleX(s);
        target->setScaleY((1.0f - s) * 0.3f + 1.0f);
    } else if (side == 3 || side == 4) {
        const float s = std::fabs(2.0f * (edge.y - position.y) / static_cast<float>(target->getHeight()));
        target->setScaleY(s);
        target->setScaleX((1.0f - s) * 0.3f + 1.0f);
    }
}

// ---------------------------------------------------------------- tweens

EffectorWithTimeModifier::EffectorWithTimeModifier(const EffectorWithTimeModifier& other)
    : Effector(other), modifier(other.modifier ? other.modifier->clone() : nullptr)
{
}

float EffectorWithTimeModifier::progress() const
{
    const float p = windowFraction(*this);
    return modifier ? modifier->apply(p) : p;
}

EffectorWithTimeModifier* EffectorWithTimeModifier::clone() const
{
    return new EffectorWithTimeModifier(*this);
}

void MoveEffector::apply()
{
    const float p = progress();
    // Progress is not clamped here: a looping move without a modifier runs on past `to`.
    target->setPosition(ofPoint(from.x + p * (to.x - from.x), from.y + p * (to.y - from.y)));
}

void ScaleEffector::apply()
{
    const float s = from + progress() * (to - from);
    switch (axis) {
    case 0:
        target->setScaleX(s);
        break;
    case 1:
        target->setScaleY(s);
        break;
    case 2:
        target->setScale(s);
        break;
    default:
        break;
    }
}

void RotateEffector::apply()
{
    target->setRotation(from + progress() * (to - from));
}

// ---------------------------------------------------------------- press against a wall

void PressAgainstWallEffector::onStart()
{
    // The wall is placed from the node's position at the start, while apply measures from `rest`;
    // the near side stays on the wall when both points agree and the size factor is 1.
    const ofPoint p = target->getPosition();
    const float w = static_cast<float>(target->getWidth());
    const float h = static_cast<float>(target->getHeight());
    switch (side) {
    case 1:
        axis = 0;
        wall = ofPoint(p.x - w * sizeFactor * 0.5f, p.y);
        break;
    case 2:
        axis = 0;
        wall = ofPoint(p.x + w * sizeFactor * 0.5f, p.y);
        break;
    case 3:
        axis = 1;
        wall = ofPoint(p.x, p.y + h * sizeFactor * 0.5f);
        break;
    case 4:
        axis = 1;
        wall = ofPoint(p.x, p.y - h * sizeFactor * 0.5f);
        break;
    default:
        break;
    }
}

void PressAgainstWallEffector::apply()
{
    if (!isInsideWindow() || done)
        return;
    float p = progress();
    // Once the limit is reached this pose is applied a last time, and `done` blocks later calls.
    if (p >= limit) {
        done = true;
        p = limit;
    }
    const float q = reverse == 1 ? 1.0f - p : p;
    const float k = 1.0f - depth * q;
    if (axis == 0)
        target->setScaleX(k);
    else if (axis == 1)
        target->setScaleY(k);
    // Pulls the centre towards the wall by the same factor as the scale: wall 150, rest 200 and k
    // = 0.6 give x = 180, and a half width of 50 shrinks to 30, so the side is still at 150.
    target->setPosition(ofPoint(wall.x + (rest.x - wall.x) * k, wall.y + (rest.y - wall.y) * k));
}

} // namespace graphic
