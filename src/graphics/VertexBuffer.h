#pragma once

#include <cstdint>

class ofBaseHasTexture;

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

// A triangle with its texture (not owned; may be null) and blend value.
struct BatchTriangle {
    BatchVertex vertices[3];
    ofBaseHasTexture* texture = nullptr;
    int blend = 0;
};

// A quad, corners in order around it, with its texture and blend value.
struct BatchQuad {
    BatchVertex vertices[4];
    ofBaseHasTexture* texture = nullptr;
    int blend = 0;
};

// A batch of textured, coloured triangles drawn with as few draw calls as
// possible: queued vertices are drawn together until the texture or the blend
// value of the next record differs, or the batch is full. The blend value only
// separates batches; the caller switches GL blending between them. Main thread
// only.
class VertexBuffer {
public:
    virtual ~VertexBuffer() = default;
    // Queues three vertices.
    virtual void addTriangle(const BatchTriangle& triangle) = 0;
    // Queues six vertices: the triangles (0, 1, 3) and (3, 2, 1).
    virtual void addQuad(const BatchQuad& quad) = 0;
    // Draws what is queued and empties the queue.
    virtual void flush() = 0;
};
