/*
 * Gathers triangles and quads as plain triangles in one fixed array and draws each batch with a
 * single glDrawArrays call. Each add goes through prepare, which draws the waiting batch when the
 * texture, the blend value or the room requires it, and then copies and converts its vertices. The
 * owner calls flush after the last record to draw the remainder, and a texture has to outlive its
 * queued vertices.
 */
#include "graphics/OGLVertexBuffer.h"

#include "graphics/ofBaseHasTexture.h"
#include "graphics/ofTexture.h"
#include "utils/ofUtils.h"

#include <GLES/gl.h>

#include <cstddef>
#include <new>

// A failed allocation gives capacity 0, so prepare refuses the records and nothing is written
// through the null array.
OGLVertexBuffer::OGLVertexBuffer(unsigned capacity)
    : vertices_(new (std::nothrow) BatchVertex[capacity]()), capacity_(vertices_ ? capacity : 0)
{
}

OGLVertexBuffer::~OGLVertexBuffer() = default;

bool OGLVertexBuffer::prepare(unsigned count, ofBaseHasTexture* texture, int blend)
{
    if (count > capacity_) {
        if (!refusalLogged_)
            ofLog(OF_LOG_ERROR, "OGLVertexBuffer: a record of %u vertices does not fit a buffer of %u", count,
                  capacity_);
        refusalLogged_ = true;
        return false;
    }
    // The waiting vertices are drawn before texture_ changes, because flush binds whatever
    // texture_ holds.
    if (texture != texture_)
        flush();
    if (blend != blend_)
        flush();
    // With room for 8 and a quad's 6 queued, a triangle would make 9, so the quad is drawn first.
    if (count_ + count > capacity_)
        flush();
    texture_ = texture;
    blend_ = blend;
    return true;
}

void OGLVertexBuffer::convert(unsigned first, unsigned count)
{
    if (texture_ == nullptr)
        return;
    const ofTexture& texture = texture_->getTextureReference();
    for (unsigned i = first; i < first + count; ++i)
        texture.getCoordFromPoint(vertices_[i].u, vertices_[i].v);
}

void OGLVertexBuffer::addTriangle(const BatchTriangle& triangle)
{
    if (!prepare(3, triangle.texture, triangle.blend))
        return;
    for (int i = 0; i < 3; ++i)
        vertices_[count_ + i] = triangle.vertices[i];
    convert(count_, 3);
    count_ += 3;
}

void OGLVertexBuffer::addQuad(const BatchQuad& quad)
{
    if (!prepare(6, quad.texture, quad.blend))
        return;
    // Two triangles, 0-1-3 and 3-2-1, share the diagonal between corners 1 and 3.
    static constexpr int kOrder[6] = {0, 1, 3, 3, 2, 1};
    for (int i = 0; i < 6; ++i)
        vertices_[count_ + i] = quad.vertices[kOrder[i]];
    convert(count_, 6);
    count_ += 6;
}

void OGLVertexBuffer::flush()
{
    if (count_ == 0)
        return;
    GLenum target = 0;
    if (texture_ != nullptr) {
        TextureData& data = texture_->getTextureReference().getTextureData();
        target = static_cast<GLenum>(data.textureTarget);
        if (target != 0) {
            glEnable(target);
            glBindTexture(target, data.textureName);
        }
    }
    const auto* base = reinterpret_cast<const unsigned char*>(vertices_.get());
    const GLsizei stride = sizeof(BatchVertex);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, stride, base + offsetof(BatchVertex, u));
    glVertexPointer(2, GL_FLOAT, stride, base + offsetof(BatchVertex, x));
    glColorPointer(4, GL_UNSIGNED_BYTE, stride, base + offsetof(BatchVertex, r));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count_));
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    if (target != 0)
        glDisable(target);
    count_ = 0;
}
