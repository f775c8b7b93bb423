#pragma once

#include "GlCalls.h"
#include "graphics/ofTexture.h"
#include "support/HeadlessGl.h"
#include "utils/ofUtils.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

// Tests that draw: one headless GL context per suite, current on the test
// thread; each test starts on a 256 × 256 frame cleared to opaque blue, with
// alpha blending on, power-of-two textures and no texture edge inset, and data
// paths rooted at the image fixtures. A failing test leaves its frame as a PNG
// in the build folder.
class HeadlessFrame : public ::testing::Test {
protected:
    static void SetUpTestSuite() { gl = new HeadlessGl(256, 256); }
    static void TearDownTestSuite()
    {
        delete gl;
        gl = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(gl->ok()) << gl->error();
        gl->makeCurrent();
        ofSetUsePowerOfTwoTextures(true);
        ofDisableTextureEdgeHack();
        ofSetDataPathRoot(std::string(ZEMBLE_FIXTURES_DIR) + "/images/");
        gl->clear(0.0f, 0.0f, 1.0f, 1.0f);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        GlCalls::get().reset();
    }

    void TearDown() override
    {
        if (HasFailure()) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            gl->savePng(std::string(ZEMBLE_BINARY_DIR) + "/" + info->test_suite_name() + "." + info->name() + ".png");
        }
        glDisable(GL_BLEND);
        ofSetDataPathRoot("");
    }

    using Rgba = std::array<uint8_t, 4>;

    // Whether every component is within `tolerance` of the expected one.
    static ::testing::AssertionResult near(const Rgba& actual, const Rgba& expected, int tolerance)
    {
        for (int i = 0; i < 4; ++i) {
            if (std::abs(int{actual[i]} - int{expected[i]}) > tolerance)
                return ::testing::AssertionFailure()
                       << "(" << int{actual[0]} << ", " << int{actual[1]} << ", " << int{actual[2]} << ", "
                       << int{actual[3]} << ") is not within " << tolerance << " of (" << int{expected[0]} << ", "
                       << int{expected[1]} << ", " << int{expected[2]} << ", " << int{expected[3]} << ")";
        }
        return ::testing::AssertionSuccess();
    }

    static inline HeadlessGl* gl = nullptr;
};
