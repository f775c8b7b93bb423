#pragma once

#include <cstdint>

// One vertex as the GL arrays hold it (24 bytes).
struct BatchVertex {
    float x = 0.0f; // GL units
    float y = 0.0f;
    float reserved = 0.0f;
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;
    float u = 0.0f; // texel units of the record's texture; as they are without one
    float v = 0.0f;
};
static_assert(sizeof(BatchVertex) == 24, "BatchVertex is the layout of the GL arrays");
