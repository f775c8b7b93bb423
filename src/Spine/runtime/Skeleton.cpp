/*
 * Builds a live pose from shared skeleton data and turns local bone values into world transforms.
 * The constructor creates the bones, links parents and slots by pointer and applies the setup
 * pose; callers then change bones and slots and run updateWorldTransform() to refresh the results.
 * That pass goes once through the bones in index order, so it relies on the constructor linking a
 * bone only to a parent with a lower index.
 */
#include "Spine/runtime/Skeleton.h"

#include "Spine/runtime/Runtime.h"
#include "Spine/runtime/SkeletonData.h"

#include <cmath>

namespace skel {

Skeleton::Skeleton(const SkeletonData& data) : data_(&data)
{
    const auto& bones = data.getBones();
    bones_.reserve(bones.size());
    for (const BoneData& boneData : bones)
        bones_.emplace_back(boneData);
    // A parent index at or above the bone's own is ignored: bone 2 may hang from 0 or 1, not from
    // 3. The pointers last only while bones_ is not resized.
    for (std::size_t i = 0; i < bones.size(); ++i) {
        int parent = bones[i].parent;
        if (parent >= 0 && parent < static_cast<int>(i))
            bones_[i].parent = &bones_[parent];
    }
    const auto& slots = data.getSlots();
    if (!bones_.empty()) {
        slots_.reserve(slots.size());
        for (const SlotData& slotData : slots) {
            // An out-of-range bone index falls back to bone 0, which exists because of the check
            // above.
            int bone = slotData.bone >= 0 && slotData.bone < static_cast<int>(bones_.size()) ? slotData.bone : 0;
            slots_.emplace_back(slotData, bones_[bone]);
        }
    }
    setToSetupPose();
}

void Skeleton::setToSetupPose()
{
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose()
{
    for (Bone& bone : bones_)
        bone.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose()
{
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        const SlotData& data = *slot.data;
        slot.r = data.r;
        slot.g = data.g;
        slot.b = data.b;
        slot.a = data.a;
        // An empty or unknown name gives null, which clears the slot.
        slot.setAttachment(getAttachment(static_cast<int>(i), data.attachment));
    }
}

void Skeleton::updateWorldTransform()
{
    float signX = flipX ? -1.0f : 1.0f;
    // flipY and a y-down runtime cancel out: both set gives +1, just one gives -1.
    float signY = (flipY != isYDown()) ? -1.0f : 1.0f;
    for (Bone& bone : bones_) {
        float radians = bone.rotation * static_cast<float>(M_PI) / 180.0f;
        float cosine = std::cos(radians);
        float sine = std::sin(radians);
        float la = cosine * bone.scaleX;
        float lb = -sine * bone.scaleY;
        float lc = sine * bone.scaleX;
        float ld = cosine * bone.scaleY;
        if (bone.parent == nullptr) {
            bone.skeletonA = la;
            bone.skeletonB = lb;
            bone.skeletonC = lc;
            bone.skeletonD = ld;
            bone.skeletonX = bone.x + x;
            bone.skeletonY = bone.y + y;
        } else {
            const Bone& parent = *bone.parent;
            bone.skeletonX = parent.skeletonA * bone.x + parent.skeletonB * bone.y + parent.skeletonX;
            bone.skeletonY = parent.skeletonC * bone.x + parent.skeletonD * bone.y + parent.skeletonY;
            bone.skeletonA = parent.skeletonA * la + parent.skeletonB * lc;
            bone.skeletonB = parent.skeletonA * lb + parent.skeletonB * ld;
            bone.skeletonC = parent.skeletonC * la + parent.skeletonD * lc;
            bone.skeletonD = parent.skeletonC * lb + parent.skeletonD * ld;
        }
        // Signs go only into these outputs. The skeleton* values stay unflipped because children
        // are composed from them, and a flip stored there would be applied again at each level.
        bone.a = signX * bone.skeletonA;
        bone.b = signX * bone.skeletonB;
        bone.worldX = signX * bone.skeletonX;
        bone.c = signY * bone.skeletonC;
        bone.d = signY * bone.skeletonD;
        bone.worldY = signY * bone.skeletonY;
    }
}

const RegionAttachment* Skeleton::getAttachment(int slot, const std::string& name) const
{
    return data_->findAttachment(slot, name);
}

Bone* Skeleton::findBone(const std::string& name)
{
    int index = data_->findBone(name);
    return index < 0 ? nullptr : &bones_[index];
}

Slot* Skeleton::findSlot(const std::string& name)
{
    int index = data_->findSlot(name);
    // With no bones, slots_ stays empty even if the data has slots, so an index found in the data
    // can be out of range here.
    return index < 0 || index >= static_cast<int>(slots_.size()) ? nullptr : &slots_[index];
}

} // namespace skel
