#pragma once

#include "graphics/ParticleSystemAPI.h"

#include <cstdint>

// One sprite of a batch: corners in the GL units of the current matrix (design
// units × pixel scale), top-left, top-right, bottom-right, bottom-left of the
// unturned quad, and the colour packed R, G, B, A in memory order.
struct ParticleQuad {
    struct Corner {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
    };

    ParticleSystemAPI::Image* image = nullptr;
    Corner corners[4];
    uint32_t color = 0xFFFFFFFFu;
};
