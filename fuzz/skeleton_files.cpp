// Feeds arbitrary bytes to the skeleton readers: the first byte chooses the
// atlas reader (even) or the skeleton JSON reader (odd). What reads is posed,
// and every animation is played, updated and applied a few times.
#include "Spine/runtime/AnimationState.h"
#include "Spine/runtime/AnimationStateData.h"
#include "Spine/runtime/Atlas.h"
#include "Spine/runtime/Skeleton.h"
#include "Spine/runtime/SkeletonData.h"
#include "Spine/runtime/SkeletonJson.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// A small atlas for the skeleton reader to resolve regions against.
const char* const kAtlas = "hero.png\nsize: 64, 64\nbody\n  xy: 0, 0\n  size: 24, 40\narm\n  rotate: true\n"
                           "  xy: 24, 0\n  size: 12, 32\nglow\n  xy: 40, 0\n  size: 24, 24\n";

void play(const skel::SkeletonData& data)
{
    skel::Skeleton skeleton(data);
    skeleton.flipX = true;
    skeleton.updateWorldTransform();
    skel::AnimationStateData stateData(data);
    skel::AnimationState state(stateData);
    int fired = 0;
    state.setListener([&fired](skel::AnimationState&, int, skel::AnimationState::EventType, const skel::KeyedEvent*) {
        ++fired;
    });
    for (const skel::Animation& animation : data.getAnimations()) {
        state.setAnimation(0, animation.name, true);
        state.addAnimation(0, animation.name, false, 0.0f);
        for (float step : {0.0f, 0.3f, 1.7f, 1000.0f}) {
            state.update(step);
            state.apply(skeleton);
            skeleton.updateWorldTransform();
        }
    }
    float vertices[8];
    for (const skel::Slot& slot : skeleton.getSlots()) {
        if (slot.getAttachment() != nullptr)
            slot.getAttachment()->computeWorldVertices(*slot.bone, vertices);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if ((data[0] & 1) == 0) {
        auto atlas = skel::Atlas::parse(text, "skeletons");
        if (atlas != nullptr) {
            for (const skel::AtlasRegion& region : atlas->getRegions())
                (void)atlas->findRegion(region.name);
        }
        return 0;
    }
    auto atlas = skel::Atlas::parse(kAtlas, "");
    skel::SkeletonJson reader(atlas.get());
    auto skeleton = reader.readSkeletonData(text);
    if (skeleton != nullptr)
        play(*skeleton);
    return 0;
}
