/*
 * Turns names into indices or pointers for the loader and the posed skeleton, giving -1 or null on
 * a miss.
 */
#include "Spine/runtime/SkeletonData.h"

namespace skel {

namespace {

// A linear scan, in which the first of several equal names wins.
template <class Item>
int findByName(const std::vector<Item>& items, const std::string& name)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

int SkeletonData::findBone(const std::string& name) const
{
    return findByName(bones_, name);
}

int SkeletonData::findSlot(const std::string& name) const
{
    return findByName(slots_, name);
}

int SkeletonData::findEvent(const std::string& name) const
{
    return findByName(events_, name);
}

const Animation* SkeletonData::findAnimation(const std::string& name) const
{
    int index = findByName(animations_, name);
    return index < 0 ? nullptr : &animations_[index];
}

const RegionAttachment* SkeletonData::findAttachment(int slot, const std::string& name) const
{
    // An empty name stands for no attachment, so it never reaches the map.
    if (slot < 0 || slot >= static_cast<int>(skin_.size()) || name.empty())
        return nullptr;
    auto found = skin_[slot].find(name);
    // The pointer leads into the map, so it must not be kept longer than this data.
    return found == skin_[slot].end() ? nullptr : &found->second;
}

} // namespace skel
