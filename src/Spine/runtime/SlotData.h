#pragma once

#include <string>

namespace skel {

enum class BlendMode { Normal = 0, Additive = 1, Multiply = 2, Screen = 3 };

// A slot's setup: its bone, colour, attachment name (empty: none) and blending.
class SlotData {
public:
    std::string name;
    int bone = 0;
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    std::string attachment;
    BlendMode blend = BlendMode::Normal;
};

} // namespace skel
