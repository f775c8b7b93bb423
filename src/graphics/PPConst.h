#pragma once

#include <cstdint>
#include <memory>

// A named constant of a post-processing pass: its float values and their size
// in bytes. A constant with `hidden` set is not handed to the shader.
class PPConst {
public:
    bool hidden = false;
    std::unique_ptr<float[]> values;
    int32_t size = 0;
};
