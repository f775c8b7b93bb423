#pragma once

#include <string>

namespace skel {

// A bone's setup pose; `parent` is the index of its parent bone, -1 for a root.
class BoneData {
public:
    std::string name;
    int parent = -1;
    float length = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f; // degrees, counter-clockwise
    float scaleX = 1.0f;
    float scaleY = 1.0f;
};

} // namespace skel
