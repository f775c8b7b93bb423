#pragma once

#include <string>
#include <vector>

namespace skel {

class KeyedEvent;
class Skeleton;
class SkeletonData;

// How a key's value moves towards the next key's.
struct Curve {
    enum class Kind { Linear, Stepped, Bezier };
    Kind kind = Kind::Linear;
    float cx1 = 0.0f;
    float cy1 = 0.0f;
    float cx2 = 1.0f;
    float cy2 = 1.0f;
    // The eased fraction for a linear fraction `t` in [0, 1].
    float apply(float t) const;
};

// Keyed timelines of bones and slots, and keyed events. It lasts until its last key.
class Animation {
public:
    enum class BoneProperty { Rotate, Translate, Scale };

    struct BoneKey {
        float time = 0.0f;
        float x = 0.0f; // the angle for rotations
        float y = 0.0f;
        Curve curve;
    };
    struct BoneTimeline {
        int bone = 0;
        BoneProperty property = BoneProperty::Rotate;
        std::vector<BoneKey> keys;
    };
    struct AttachmentKey {
        float time = 0.0f;
        std::string name; // empty: none
    };
    struct AttachmentTimeline {
        int slot = 0;
        std::vector<AttachmentKey> keys;
    };
    struct ColorKey {
        float time = 0.0f;
        float r = 1.0f;
        float g = 1.0f;
        float b = 1.0f;
        float a = 1.0f;
        Curve curve;
    };
    struct ColorTimeline {
        int slot = 0;
        std::vector<ColorKey> keys;
    };
    struct EventKey {
        float time = 0.0f;
        int event = 0; // index in the skeleton data's events
        int intValue = 0;
        float floatValue = 0.0f;
        std::string stringValue;
    };

    // Poses the skeleton at `time` over what it holds (the setup pose, as the
    // animation state applies it).
    void apply(Skeleton& skeleton, float time) const;
    // Appends the events keyed in (from, to]; `from` below 0 includes a key at 0.
    void collectEvents(const SkeletonData& data, float from, float to, std::vector<KeyedEvent>& out) const;

    std::string name;
    float duration = 0.0f;
    std::vector<BoneTimeline> boneTimelines;
    std::vector<AttachmentTimeline> attachmentTimelines;
    std::vector<ColorTimeline> colorTimelines;
    std::vector<EventKey> events; // sorted by time
};

} // namespace skel
