/*
 * Holds the changeable pose of one skeleton, while setup values and attachments stay in the shared
 * data. Bones point to their parents and slots to their bones inside this object's own vectors, so
 * callers may edit the elements but must not resize the vectors. Changes to position, flips or
 * bones reach the world transforms only when updateWorldTransform() runs.
 */
#pragma once

#include "Spine/runtime/Bone.h"
#include "Spine/runtime/Slot.h"

#include <string>
#include <vector>

namespace skel {

class RegionAttachment;
class SkeletonData;

// The posed instance of a skeleton data (which must outlive it).
class Skeleton {
public:
    explicit Skeleton(const SkeletonData& data);
    // Copied bones and slots would still point into the source skeleton's vectors.
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    void updateWorldTransform();
    // Advances the skeleton's own clock.
    void update(float delta) { time += delta; }

    const RegionAttachment* getAttachment(int slot, const std::string& name) const;
    Bone* getRootBone() { return bones_.empty() ? nullptr : &bones_.front(); }
    Bone* findBone(const std::string& name);
    Slot* findSlot(const std::string& name);

    std::vector<Bone>& getBones() { return bones_; }
    std::vector<Slot>& getSlots() { return slots_; }
    const std::vector<Slot>& getSlots() const { return slots_; }
    const SkeletonData& getData() const { return *data_; }

    float x = 0.0f;
    float y = 0.0f;
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    bool flipX = false;
    bool flipY = false;
    float time = 0.0f;

private:
    const SkeletonData* data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
};

} // namespace skel
