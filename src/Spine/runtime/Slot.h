/*
 * Links one slot's setup to the bone that carries it and holds the values that change during play.
 * None of the three pointers is owned, so their targets must outlive the slot.
 */
#pragma once

namespace skel {

class Bone;
class RegionAttachment;
class SlotData;

// A slot's current colour and attachment.
class Slot {
public:
    Slot(const SlotData& data, Bone& bone) : data(&data), bone(&bone) {}

    const RegionAttachment* getAttachment() const { return attachment_; }
    void setAttachment(const RegionAttachment* attachment) { attachment_ = attachment; }

    const SlotData* data;
    Bone* bone;
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

private:
    const RegionAttachment* attachment_ = nullptr;
};

} // namespace skel
