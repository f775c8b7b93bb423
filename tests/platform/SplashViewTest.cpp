/*
 * Pins down three parts of the iOS launch splash: which image file is chosen for a set of screen
 * facts, how the animation looks at a given time, and when its cycle starts over. The first two
 * are static functions of their arguments, checked from tables without a view. The last needs a
 * real view driven by HostClock at a fixed step; that clock is shared by the process, so the test
 * sets it back to real time at its end.
 */
#include "platform/host/HostClock.h"
#include "platform/ios/IOSAutoSplashView.h"

#include <gtest/gtest.h>

TEST(SplashView, LaunchImageNames)
{
    using Facts = IOSAutoSplashView::ScreenFacts;
    // The height follows the orientation: an upright tablet is 1024 points high, a turned one 768.
    // Status bar orientation 1 stands for upright and 3 for turned.
    auto tablet = [](bool portrait, const char* version, float scale) {
        Facts f;
        f.idiom = 1;
        f.scale = scale;
        f.heightPoints = portrait ? 1024.0f : 768.0f;
        f.systemVersion = version;
        f.statusBarOrientation = portrait ? 1 : 3;
        return f;
    };
    auto phone = [](float height, float scale, const char* version, bool portrait = true) {
        Facts f;
        f.idiom = 0;
        f.scale = scale;
        f.heightPoints = height;
        f.systemVersion = version;
        f.statusBarOrientation = portrait ? 1 : 3;
        return f;
    };
    Facts noLink = phone(568, 2, "7.0");
    noLink.displayLink = false;
    Facts otherIdiom = tablet(false, "8.0", 1);
    otherIdiom.idiom = 2;
    // Idiom 1 would select a tablet name, but it must be ignored while idiomAvailable is false, so
    // a phone name comes out.
    Facts noIdiom = phone(568, 2, "7.1");
    noIdiom.idiomAvailable = false;
    noIdiom.idiom = 1;
    struct Case { Facts facts; const char* name; };
    // Version 10.3 has to count as later than 7.0, which a comparison as plain text would get
    // wrong.
    const Case cases[] = {
        {tablet(true, "6.1", 2), "LaunchImage-Portrait@2x~ipad.png"},
        {tablet(true, "6.1", 1), "LaunchImage-Portrait~ipad.png"},
        {tablet(true, "7.0", 2), "LaunchImage-700-Portrait@2x~ipad.png"},
        {tablet(true, "7.0", 1), "LaunchImage-700-Portrait~ipad.png"},
        {tablet(false, "6.1", 2), "LaunchImage-Landscape@2x~ipad.png"},
        {tablet(false, "6.1", 1), "LaunchImage-Landscape~ipad.png"},
        {tablet(false, "7.0", 2), "LaunchImage-700-Landscape@2x~ipad.png"},
        {tablet(false, "10.3", 1), "LaunchImage-700-Landscape~ipad.png"},
        {otherIdiom, ""},
        {phone(736, 3, "8.0"), "LaunchImage-800-Portrait-736h@3x.png"},
        {phone(736, 3, "8.1", false), "LaunchImage-800-Landscape-736h@3x.png"},
        {phone(667, 2, "8.0"), "LaunchImage-800-667h@2x.png"},
        {phone(568, 2, "7.0"), "LaunchImage-700-568h@2x.png"},
        {phone(568, 2, "8.0"), "LaunchImage-700-568h@2x.png"},
        {phone(568, 2, "6.1"), "LaunchImage-568h@2x.png"},
        {phone(480, 2, "6.1"), "LaunchImage@2x.png"},
        {phone(480, 2, "7.0"), "LaunchImage-700@2x.png"},
        {phone(480, 1, "7.0"), "LaunchImage.png"},
        {noLink, "LaunchImage.png"},
        {noIdiom, "LaunchImage-700-568h@2x.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IOSAutoSplashView::getSplashName(c.facts), c.name) << c.name;
}

TEST(SplashView, AnimationCurves)
{
    struct Case { double t; float reveal; float starAlpha; float barAlpha; };
    // A reveal of -1 leaves reveal and starX unchecked in that row. One cycle lasts 1.15 seconds,
    // so 1.65 must look exactly like 0.5.
    const Case cases[] = {
        {0.0, 0.0f, 0.0f, 0.0f},
        {0.05, -1.0f, 1.0f / 3.0f, 0.5f},
        {0.25, -1.0f, 1.0f, 1.0f},
        {0.5, 0.6846432f, 1.0f - 0.15f / 0.65f, 1.0f},
        {1.0, 1.0f, 0.0f, 1.0f},
        {1.1, 1.0f, 0.0f, 1.0f / 3.0f},
        {1.15 + 0.5, 0.6846432f, 1.0f - 0.15f / 0.65f, 1.0f}, // the next cycle
    };
    for (const Case& c : cases) {
        IOSAutoSplashView::AnimationState s = IOSAutoSplashView::animationAt(c.t);
        if (c.reveal >= 0.0f) {
            EXPECT_NEAR(s.reveal, c.reveal, 1e-4) << c.t;
            EXPECT_NEAR(s.starX, c.reveal, 1e-4) << c.t;
        }
        EXPECT_NEAR(s.starAlpha, c.starAlpha, 1e-4) << c.t;
        EXPECT_NEAR(s.barAlpha, c.barAlpha, 1e-4) << c.t;
    }
    EXPECT_DOUBLE_EQ(IOSAutoSplashView::easeOut(0.0), 0.0);
    EXPECT_DOUBLE_EQ(IOSAutoSplashView::easeOut(1.0), 1.0);
    EXPECT_GT(IOSAutoSplashView::easeOut(0.1), 0.1); // ease-out runs ahead early
}

TEST(SplashView, BecomingActiveRestartsTheCycle)
{
    HostClock::setFixedStep(100.0);
    IOSAutoSplashView view;
    view.setBounds(1024, 768);
    view.layoutSubviews();
    ASSERT_TRUE(view.isAnimationStarted());
    for (int i = 0; i < 5; ++i)
        HostClock::advance();
    // Five steps of 100 ms put the view half a second into its cycle.
    EXPECT_NEAR(view.currentAnimation().reveal, IOSAutoSplashView::animationAt(0.5).reveal, 1e-4);
    view.handleEnterForeground();
    EXPECT_NEAR(view.currentAnimation().reveal, 0.0f, 1e-6);
    EXPECT_NEAR(view.currentAnimation().barAlpha, 0.0f, 1e-6);
    HostClock::useRealTime();
}
