/*
 * Checks how a design-sized picture is fitted into a window: the scale, the centring offsets,
 * conversion in both directions and the resize event. Each test feeds sizes to its own
 * ScreenScaler and reads the results back, while a small listener counts the events.
 */
#include "core/Event.h"
#include "core/EventListener.h"
#include "core/EventNames.h"
#include "graphics/ScreenScaler.h"

#include <gtest/gtest.h>

TEST(ScreenScaler, FitScaleAndOffsets)
{
    struct Case { unsigned dw, dh, sw, sh; float pixel; float fit; unsigned ox, oy; };
    // In the second row the smaller ratio wins, 640 / 768 = 0.8333; the width becomes 853.33, and
    // half of the remaining 282.67 is cut to 141.
    const Case cases[] = {
        {1024, 768, 2048, 1536, 2.0f, 1.0f, 0, 0},
        {1024, 768, 1136, 640, 1.0f, 640.0f / 768.0f, 141, 0},
        {1024, 768, 1024, 768, 1.0f, 1.0f, 0, 0},
        {320, 568, 640, 1136, 2.0f, 1.0f, 0, 0},
    };
    for (const Case& c : cases) {
        ScreenScaler s;
        s.setWindowSize(c.sw, c.sh);
        s.setDesignSize(c.dw, c.dh);
        s.setPixelScale(c.pixel);
        EXPECT_NEAR(s.getFitScale(), c.fit, 1e-5);
        EXPECT_EQ(s.getOffsetX(), c.ox);
        EXPECT_EQ(s.getOffsetY(), c.oy);
    }
    ScreenScaler unset;
    unset.setWindowSize(1136, 640);
    EXPECT_FLOAT_EQ(unset.getFitScale(), 1.0f);
    EXPECT_EQ(unset.getOffsetX(), 0u);
}

TEST(ScreenScaler, ConvertsBothWays)
{
    ScreenScaler s;
    s.setWindowSize(1136, 640);
    s.setDesignSize(1024, 768);
    ofRectangle design(100, 200, 30, 40);
    ofRectangle pixels = s.designRectToScreen(design);
    ofRectangle back = s.screenRectToDesign(pixels);
    EXPECT_NEAR(back.x, 100, 1e-3);
    EXPECT_NEAR(back.y, 200, 1e-3);
    EXPECT_NEAR(back.width, 30, 1e-3);
    EXPECT_NEAR(back.height, 40, 1e-3);
    // The tolerance demands the whole offset 141: with 141.33 the x would come out near -0.4.
    ofPoint p = s.screenToDesign(ofPoint(141, 0));
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.y, 0, 1e-4);
}

namespace {

struct ResizeCounter : EventListener {
    bool onEvent(const Event&) override
    {
        ++count;
        return false;
    }
    int count = 0;
};

} // namespace

TEST(ScreenScaler, OnlyLaterResizesAreAnnounced)
{
    ResizeCounter counter;
    counter.subscribe(kEventScreenResized);
    ScreenScaler s;
    s.setWindowSize(1024, 768);
    EXPECT_EQ(counter.count, 0);
    // An unchanged size is announced too.
    s.setWindowSize(1024, 768);
    EXPECT_EQ(counter.count, 1);
}
