#pragma once

#include "graphics/BatchVertex.h"

class ofBaseHasTexture;

// A quad, corners in order around it, with its texture and blend value.
struct BatchQuad {
    BatchVertex vertices[4];
    ofBaseHasTexture* texture = nullptr;
    int blend = 0;
};
