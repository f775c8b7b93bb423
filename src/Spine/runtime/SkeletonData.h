#pragma once

#include "Spine/runtime/Animation.h"
#include "Spine/runtime/BoneData.h"
#include "Spine/runtime/EventData.h"
#include "Spine/runtime/RegionAttachment.h"
#include "Spine/runtime/SlotData.h"

#include <map>
#include <string>
#include <vector>

namespace skel {

// Bones, slots, the default skin's region attachments, events and animations
// of one skeleton file.
class SkeletonData {
public:
    int findBone(const std::string& name) const;
    int findSlot(const std::string& name) const;
    int findEvent(const std::string& name) const;
    const Animation* findAnimation(const std::string& name) const;
    // The default skin's region attachment of the slot, or null.
    const RegionAttachment* findAttachment(int slot, const std::string& name) const;

    const std::vector<BoneData>& getBones() const { return bones_; }
    const std::vector<SlotData>& getSlots() const { return slots_; }
    const std::vector<EventData>& getEvents() const { return events_; }
    const std::vector<Animation>& getAnimations() const { return animations_; }

private:
    friend class SkeletonJson;
    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    // Per slot: attachment name -> attachment.
    std::vector<std::map<std::string, RegionAttachment>> skin_;
    std::vector<EventData> events_;
    std::vector<Animation> animations_;
};

} // namespace skel
