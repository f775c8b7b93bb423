#pragma once

#include "graphics/BatchQuad.h"
#include "graphics/BatchTriangle.h"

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
