#pragma once

#include <string>

namespace skel {

class AtlasPage;
class AtlasRegion;
class Bone;

// A textured rectangle placed on a bone.
class RegionAttachment {
public:
    // Takes the region's size, offsets, page and UVs; computes the local corners.
    void setRegion(const AtlasRegion& region);
    // The four corners (x, y pairs: bottom left, top left, top right, bottom
    // right) through the bone's world transform.
    void computeWorldVertices(const Bone& bone, float* vertices) const;

    std::string name;
    std::string path; // the region name
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float width = 0.0f;
    float height = 0.0f;

    AtlasPage* page = nullptr; // null when the atlas has no such region
    // UVs of the four corners, in the order of the vertices.
    float uvs[8] = {0, 1, 0, 0, 1, 0, 1, 1};
    // The corners in the bone's space.
    float offset[8] = {};
};

} // namespace skel
