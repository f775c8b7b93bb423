#pragma once

namespace skel {

class SkeletonData;

// What the animation state needs of the skeleton data. There is no mixing
// between animations, so it holds only the data.
class AnimationStateData {
public:
    explicit AnimationStateData(const SkeletonData& data) : data_(&data) {}
    const SkeletonData& getSkeletonData() const { return *data_; }

private:
    const SkeletonData* data_;
};

} // namespace skel
