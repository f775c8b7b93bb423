#pragma once

#include "support/GLTestContext.h"

#include <gtest/gtest.h>

#include <cstdlib>

// A test suite sharing one hidden window of Width × Height whose OpenGL ES 1.1
// context is current on the test thread for the whole suite (Mesa's llvmpipe
// without its worker threads).
template <int Width, int Height>
class GlSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        setenv("LP_NUM_THREADS", "0", 0);
        gl = new GLTestContext(Width, Height);
    }
    static void TearDownTestSuite()
    {
        delete gl;
        gl = nullptr;
    }

    static inline GLTestContext* gl = nullptr;
};
