#pragma once

#include "graphics/VertexBuffer.h"

#include <GLES/gl.h>

#include <vector>

// What the graphics code asked of GL, seen through the wrapped entry points
// (the test executable is linked with --wrap for glDrawArrays, glVertexPointer,
// glBindTexture, glTexImage2D and glGetError).
struct GlCalls {
    struct Draw {
        GLenum mode = 0;
        GLint first = 0;
        GLsizei count = 0;
        GLuint boundTexture = 0;             // the name bound last before the draw
        std::vector<BatchVertex> batch;      // the vertices, when the array had BatchVertex's stride
        std::vector<float> corners;          // x, y pairs, when the array had any other stride
    };

    struct TexImage {
        GLint internalFormat = 0;
        GLsizei width = 0;
        GLsizei height = 0;
    };

    std::vector<Draw> draws;
    std::vector<GLuint> binds;
    int texImages = 0;
    std::vector<TexImage> texImageCalls;
    // glGetError answers this many GL_OUT_OF_MEMORY before asking GL.
    int injectOutOfMemory = 0;

    static GlCalls& get();
    void reset();
};
