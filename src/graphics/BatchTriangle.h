#pragma once

#include "graphics/BatchVertex.h"

class ofBaseHasTexture;

// A triangle with its texture (not owned; may be null) and blend value.
struct BatchTriangle {
    BatchVertex vertices[3];
    ofBaseHasTexture* texture = nullptr;
    int blend = 0;
};
