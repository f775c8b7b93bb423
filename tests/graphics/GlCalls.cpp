/*
 * Records the GL calls made by the code under test and passes them on to the real driver. With the
 * linker's --wrap option, a call to glDrawArrays lands in __wrap_glDrawArrays, and
 * __real_glDrawArrays names the original. The pointer and bind wrappers remember the current
 * state, which the draw wrapper uses to copy the vertices of each draw. glGetError can answer with
 * injected errors instead of asking GL.
 */
#include "GlCalls.h"

#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// llvmpipe's compiled draw code keeps small allocations it makes during a draw
// where the leak checker does not look; draws in these tests are not checked.
#define GL_CALLS_DRIVER_ALLOCATIONS __lsan::ScopedDisabler glCallsDriverAllocations
#else
#define GL_CALLS_DRIVER_ALLOCATIONS
#endif

namespace {

// The arguments of the latest glVertexPointer call. Only the address is kept, so the vertices are
// read when a draw happens.
struct VertexArray {
    GLint size = 0;
    GLenum type = 0;
    GLsizei stride = 0;
    const void* pointer = nullptr;
} vertexArray;

GLuint lastBound = 0;

} // namespace

GlCalls& GlCalls::get()
{
    static GlCalls calls;
    return calls;
}

// Clears the records and pending errors, but not vertexArray or lastBound. Those mirror GL state
// that a reset does not change, so a later draw still reports the texture bound before it.
void GlCalls::reset()
{
    draws.clear();
    binds.clear();
    texImages = 0;
    texImageCalls.clear();
    injectOutOfMemory = 0;
}

extern "C" {

void __real_glDrawArrays(GLenum mode, GLint first, GLsizei count);
void __real_glVertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer);
void __real_glBindTexture(GLenum target, GLuint texture);
void __real_glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height,
                         GLint border, GLenum format, GLenum type, const void* pixels);
GLenum __real_glGetError();

void __wrap_glDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    GlCalls::Draw draw;
    draw.mode = mode;
    draw.first = first;
    draw.count = count;
    draw.boundTexture = lastBound;
    const auto* base = static_cast<const unsigned char*>(vertexArray.pointer);
    // Only arrays of two floats per vertex are decoded. Other draws are still recorded, with batch
    // and corners empty.
    if (base != nullptr && vertexArray.type == GL_FLOAT && vertexArray.size == 2) {
        for (GLsizei i = first; i < first + count; ++i) {
            if (vertexArray.stride == static_cast<GLsizei>(sizeof(BatchVertex))) {
                BatchVertex vertex;
                std::memcpy(&vertex, base + i * sizeof(BatchVertex), sizeof vertex);
                draw.batch.push_back(vertex);
            } else {
                float xy[2];
                // In GL a stride of 0 means tightly packed, here 8 bytes per x, y pair.
                size_t stride = vertexArray.stride == 0 ? sizeof xy : static_cast<size_t>(vertexArray.stride);
                std::memcpy(xy, base + static_cast<size_t>(i) * stride, sizeof xy);
                draw.corners.push_back(xy[0]);
                draw.corners.push_back(xy[1]);
            }
        }
    }
    GlCalls::get().draws.push_back(draw);
    // Under AddressSanitizer this object turns leak tracking off until the function returns.
    // Declared after the recording, it covers only the driver's draw.
    GL_CALLS_DRIVER_ALLOCATIONS;
    __real_glDrawArrays(mode, first, count);
}

void __wrap_glVertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer)
{
    vertexArray = {size, type, stride, pointer};
    __real_glVertexPointer(size, type, stride, pointer);
}

void __wrap_glBindTexture(GLenum target, GLuint texture)
{
    lastBound = texture;
    GlCalls::get().binds.push_back(texture);
    __real_glBindTexture(target, texture);
}

void __wrap_glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLint border,
                         GLenum format, GLenum type, const void* pixels)
{
    // Counted before GL sees the call, so an upload that GL rejects is recorded too.
    ++GlCalls::get().texImages;
    GlCalls::get().texImageCalls.push_back({internalformat, width, height});
    __real_glTexImage2D(target, level, internalformat, width, height, border, format, type, pixels);
}

GLenum __wrap_glGetError()
{
    GlCalls& calls = GlCalls::get();
    // With injectOutOfMemory at 2, two calls report GL_OUT_OF_MEMORY and the third asks GL. A real
    // error stays pending in GL meanwhile.
    if (calls.injectOutOfMemory > 0) {
        --calls.injectOutOfMemory;
        return GL_OUT_OF_MEMORY;
    }
    return __real_glGetError();
}

} // extern "C"
