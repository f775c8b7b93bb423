#pragma once

#include "graphics/VertexBuffer.h"

#include <memory>

// The vertex buffer over OpenGL ES 1.1 client arrays. The array is allocated
// once; a buffer too small for a record refuses it.
class OGLVertexBuffer : public VertexBuffer {
public:
    // Room for `capacity` vertices, zeroed.
    explicit OGLVertexBuffer(unsigned capacity);
    ~OGLVertexBuffer() override;
    OGLVertexBuffer(const OGLVertexBuffer&) = delete;
    OGLVertexBuffer& operator=(const OGLVertexBuffer&) = delete;

    void addTriangle(const BatchTriangle& triangle) override;
    void addQuad(const BatchQuad& quad) override;
    void flush() override;

    unsigned getCapacity() const { return capacity_; }
    unsigned getQueuedCount() const { return count_; }

private:
    // Starts a record of `count` vertices; false (logged once) when it can never fit.
    bool prepare(unsigned count, ofBaseHasTexture* texture, int blend);
    void convert(unsigned first, unsigned count);

    std::unique_ptr<BatchVertex[]> vertices_;
    unsigned capacity_ = 0;
    unsigned count_ = 0;
    ofBaseHasTexture* texture_ = nullptr;
    int blend_ = 0;
    bool refusalLogged_ = false;
};
