#pragma once

namespace skel {

class BoneData;

// A bone's current local pose and its world transform: world = [a b; c d] ×
// local + (worldX, worldY), on screen (flips and the y-down setting applied).
class Bone {
public:
    explicit Bone(const BoneData& data) : data(&data) {}
    void setToSetupPose();

    const BoneData* data;
    Bone* parent = nullptr;
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;

    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float worldX = 0.0f;
    float worldY = 0.0f;

    // The same in the skeleton's own space (y up), which children build on.
    float skeletonA = 1.0f;
    float skeletonB = 0.0f;
    float skeletonC = 0.0f;
    float skeletonD = 1.0f;
    float skeletonX = 0.0f;
    float skeletonY = 0.0f;
};

} // namespace skel
