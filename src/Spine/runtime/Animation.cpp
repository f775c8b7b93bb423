/*
 * Samples keyed timelines at a given time into a skeleton's bones and slots, and gathers the keyed
 * events that fall in a time span. For a timeline, a binary search finds the last key at or before
 * the time, and that key's curve eases the way to the next key. Bone results are combined with the
 * pose already there, so the skeleton must be back in its setup pose before each apply. Nothing is
 * kept between calls, so times may be sampled in any order.
 */
#include "Spine/runtime/Animation.h"

#include "Spine/runtime/KeyedEvent.h"
#include "Spine/runtime/Skeleton.h"
#include "Spine/runtime/SkeletonData.h"

#include <cmath>

namespace skel {

namespace {

// One coordinate of a cubic Bezier whose end values are fixed at 0 and 1, so only the two inner
// control values are passed.
float bezier(float t, float p1, float p2)
{
    float u = 1.0f - t;
    return 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t;
}

// The index of the last key at or before `time`; -1 before the first.
template <class Key>
int keyBefore(const std::vector<Key>& keys, float time)
{
    // Needs keys sorted by time. With keys at 0, 1 and 2 and a time of 1.5, low ends at 2 and the
    // result is 1; among keys at the same time the last one wins.
    int low = 0;
    int high = static_cast<int>(keys.size());
    while (low < high) {
        int middle = (low + high) / 2;
        if (keys[middle].time <= time)
            low = middle + 1;
        else
            high = middle;
    }
    return low - 1;
}

// The eased fraction between key `index` and the next at `time`.
template <class Key>
float fraction(const std::vector<Key>& keys, int index, float time)
{
    const Key& key = keys[index];
    float span = keys[index + 1].time - key.time;
    float t = span > 0.0f ? (time - key.time) / span : 1.0f;
    t = std::fmin(1.0f, std::fmax(0.0f, t));
    return key.curve.apply(t);
}

// The signed turn in degrees that goes the short way round: from 350 to 10 the remainder is -340,
// which becomes 20.
float shortestDelta(float from, float to)
{
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180.0f)
        delta -= 360.0f;
    else if (delta < -180.0f)
        delta += 360.0f;
    return delta;
}

} // namespace

float Curve::apply(float t) const
{
    switch (kind) {
    case Kind::Linear:
        return t;
    case Kind::Stepped:
        return t >= 1.0f ? 1.0f : 0.0f;
    case Kind::Bezier:
        break;
    }
    // The curve gives x and y by a hidden parameter, so bisection first finds the parameter whose
    // x is t, then y is read there. This relies on x rising with the parameter; about 17 halvings
    // reach the tolerance.
    float low = 0.0f;
    float high = 1.0f;
    float middle = t;
    while (high - low > 1e-5f) {
        middle = (low + high) / 2.0f;
        if (bezier(middle, cx1, cx2) < t)
            low = middle;
        else
            high = middle;
    }
    return bezier((low + high) / 2.0f, cy1, cy2);
}

void Animation::apply(Skeleton& skeleton, float time) const
{
    auto& bones = skeleton.getBones();
    auto& slots = skeleton.getSlots();
    for (const BoneTimeline& timeline : boneTimelines) {
        if (timeline.keys.empty() || timeline.bone < 0 || timeline.bone >= static_cast<int>(bones.size()))
            continue;
        int index = keyBefore(timeline.keys, time);
        // Before its first key a timeline leaves the pose as it is; after its last key the last
        // value holds.
        if (index < 0)
            continue;
        float x = timeline.keys[index].x;
        float y = timeline.keys[index].y;
        if (index + 1 < static_cast<int>(timeline.keys.size())) {
            float t = fraction(timeline.keys, index, time);
            const BoneKey& next = timeline.keys[index + 1];
            if (timeline.property == BoneProperty::Rotate) {
                x += shortestDelta(x, next.x) * t;
            } else {
                x += (next.x - x) * t;
                y += (next.y - y) * t;
            }
        }
        Bone& bone = bones[timeline.bone];
        // Keys are relative to the setup pose: angles and positions add to it, scales multiply it,
        // so a scale key of 1 changes nothing.
        switch (timeline.property) {
        case BoneProperty::Rotate:
            bone.rotation += x;
            break;
        case BoneProperty::Translate:
            bone.x += x;
            bone.y += y;
            break;
        case BoneProperty::Scale:
            bone.scaleX *= x;
            bone.scaleY *= y;
            break;
        }
    }
    for (const AttachmentTimeline& timeline : attachmentTimelines) {
        if (timeline.slot < 0 || timeline.slot >= static_cast<int>(slots.size()))
            continue;
        int index = keyBefore(timeline.keys, time);
        if (index < 0)
            continue;
        slots[timeline.slot].setAttachment(skeleton.getAttachment(timeline.slot, timeline.keys[index].name));
    }
    for (const ColorTimeline& timeline : colorTimelines) {
        if (timeline.slot < 0 || timeline.slot >= static_cast<int>(slots.size()))
            continue;
        int index = keyBefore(timeline.keys, time);
        if (index < 0)
            continue;
        ColorKey color = timeline.keys[index];
        if (index + 1 < static_cast<int>(timeline.keys.size())) {
            float t = fraction(timeline.keys, index, time);
            const ColorKey& next = timeline.keys[index + 1];
            color.r += (next.r - color.r) * t;
            color.g += (next.g - color.g) * t;
            color.b += (next.b - color.b) * t;
            color.a += (next.a - color.a) * t;
        }
        Slot& slot = slots[timeline.slot];
        // Unlike bone values, the colour replaces what the slot held.
        slot.r = color.r;
        slot.g = color.g;
        slot.b = color.b;
        slot.a = color.a;
    }
}

void Animation::collectEvents(const SkeletonData& data, float from, float to, std::vector<KeyedEvent>& out) const
{
    const auto& definitions = data.getEvents();
    for (const EventKey& key : events) {
        // The half-open span keeps back-to-back calls from repeating a key: with (0, 1] and then
        // (1, 2], a key at 1 is taken once.
        if (key.time <= from || key.time > to)
            continue;
        if (key.event < 0 || key.event >= static_cast<int>(definitions.size()))
            continue;
        KeyedEvent event;
        event.data = &definitions[key.event];
        event.time = key.time;
        event.intValue = key.intValue;
        event.floatValue = key.floatValue;
        event.stringValue = key.stringValue;
        out.push_back(std::move(event));
    }
}

} // namespace skel
