#pragma once

#include "graphics/Particle.h"

#include <vector>

// An open polyline particles bounce off or die at, in the effect's coordinates.
struct ParticleWall {
    std::vector<ParticlePoint> points;
};
