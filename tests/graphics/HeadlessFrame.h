#pragma once

#include "GlCalls.h"
#include "graphics/ofGraphics.h"
#include "graphics/ofTexture.h"
#include "platform/host/PngImage.h"
#include "support/BuildPaths.h"
#include "support/GlSuite.h"
#include "utils/ofUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

// Tests that draw: one hidden host window per suite with an OpenGL ES 1.1
// context current on the test thread (SDL's offscreen driver, Mesa's llvmpipe);
// each test starts on a 256 × 256 frame cleared to opaque blue, with alpha
// blending on, power-of-two textures and no texture edge inset, and data paths
// rooted at the image fixtures. A failing test leaves its frame as a PNG in the
// build folder.
class HeadlessFrame : public GlSuite<256, 256> {
protected:
    static constexpr int kSide = 256;

    void SetUp() override
    {
        ASSERT_TRUE(gl->ok()) << gl->error();
        ofResetDrawingState();
        ofSetUsePowerOfTwoTextures(true);
        ofDisableTextureEdgeHack();
        ofSetDataPathRoot(BuildPaths::fixturesDir() + "/images/");
        clearToBlue();
        GlCalls::get().reset();
    }

    void TearDown() override
    {
        if (HasFailure())
            saveFrame();
        ofResetDrawingState();
        glDisable(GL_BLEND);
        ofSetDataPathRoot("");
    }

    using Rgba = std::array<uint8_t, 4>;

    // A fresh frame of opaque blue in the pixel projection, alpha blending on.
    static void clearToBlue()
    {
        gl->beginFrame();
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ofEnableAlphaBlending();
        ofSetColor(255, 255, 255, 255);
    }

    static Rgba pixel(int x, int y)
    {
        Rgba rgba{};
        gl->pixel(x, y, rgba.data());
        return rgba;
    }

    // The frame as R, G, B, A bytes, top row first.
    static std::vector<uint8_t> frame()
    {
        std::vector<uint8_t> bottomUp(static_cast<size_t>(kSide) * kSide * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kSide, kSide, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
        std::vector<uint8_t> topDown(bottomUp.size());
        const size_t row = static_cast<size_t>(kSide) * 4;
        for (size_t y = 0; y < static_cast<size_t>(kSide); ++y)
            std::copy_n(&bottomUp[row * (kSide - 1 - y)], row, &topDown[row * y]);
        return topDown;
    }

    // Writes the frame next to the tests, named after the test, for inspection.
    static void saveFrame()
    {
        std::string png;
        if (!PngImage::encode(kSide, kSide, 4, frame(), png))
            return;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::ofstream out(BuildPaths::binaryDir() + "/" + info->test_suite_name() + "." + info->name() + ".png",
                          std::ios::binary);
        out << png;
    }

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

};
