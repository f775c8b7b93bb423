// The wait screen registry and the platform wait screen's view and fade.
#include "platform/host/HostClock.h"
#include "platform/host/HostOverlay.h"
#include "platform/host/HostWaitView.h"
#include "platform/ios/IOSWaitScreen.h"
#include "platform/ios/WaitScreen.h"
#include "support/GlSuite.h"

#include <GLES/gl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

class CountingWaitScreen : public WaitScreen {
public:
    explicit CountingWaitScreen(std::vector<int>* deleted, int id) : deleted_(deleted), id_(id) {}
    ~CountingWaitScreen() override { deleted_->push_back(id_); }
    void show() override {}
    void hide() override {}

private:
    std::vector<int>* deleted_;
    int id_;
};

// The virtual clock at a 20 ms step for one test.
class FixedClock {
public:
    FixedClock() { HostClock::setFixedStep(20.0); }
    ~FixedClock()
    {
        HostOverlay::instance().removeWaitView(HostOverlay::instance().getWaitView());
        HostClock::useRealTime();
    }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

    // Advances the clock by frames and lets the overlay finish a fade.
    static void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            HostClock::advance();
            HostOverlay::instance().updateWaitView(HostClock::monotonicMicros());
        }
    }
};

} // namespace

TEST(WaitScreen, InstallingDeletesThePreviousOne)
{
    std::vector<int> deleted;
    auto* first = new CountingWaitScreen(&deleted, 1);
    WaitScreen::setInstance(first);
    EXPECT_EQ(WaitScreen::instance(), first);
    WaitScreen::setInstance(first);
    EXPECT_TRUE(deleted.empty());
    WaitScreen::setInstance(new CountingWaitScreen(&deleted, 2));
    EXPECT_EQ(deleted, std::vector<int>{1});
    WaitScreen::setInstance(nullptr);
    EXPECT_EQ(deleted, (std::vector<int>{1, 2}));
    EXPECT_EQ(WaitScreen::instance(), nullptr);
}

TEST(IOSWaitScreen, ShowHideFadeAndReplace)
{
    FixedClock clock;
    HostOverlay& overlay = HostOverlay::instance();
    IOSWaitScreen screen;
    EXPECT_FALSE(overlay.blocksTouches());
    screen.hide(); // nothing shown: nothing happens
    screen.show();
    HostWaitView* view = screen.getView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(overlay.getWaitView(), view);
    EXPECT_TRUE(overlay.blocksTouches());
    // The spinner turns once a second, a spoke a twelfth of a second.
    const uint64_t shown = HostClock::monotonicMicros();
    EXPECT_EQ(view->getLeadingSpoke(shown), 0);
    EXPECT_EQ(view->getLeadingSpoke(shown + 500000), 6);
    EXPECT_EQ(view->getLeadingSpoke(shown + 1000000), 0);

    // A second show replaces the view.
    screen.show();
    ASSERT_NE(screen.getView(), nullptr);
    EXPECT_EQ(overlay.getWaitView(), screen.getView());

    screen.hide();
    FixedClock::frames(12);
    ASSERT_NE(screen.getView(), nullptr);
    EXPECT_NEAR(screen.getView()->getAlpha(HostClock::monotonicMicros()), 0.52f, 0.01f);
    EXPECT_TRUE(overlay.blocksTouches()); // fading included
    FixedClock::frames(13);
    EXPECT_EQ(overlay.getWaitView(), nullptr);
    EXPECT_EQ(screen.getView(), nullptr);
    EXPECT_FALSE(overlay.blocksTouches());

    // Shown again after a hide.
    screen.show();
    EXPECT_NE(screen.getView(), nullptr);
}

TEST(IOSWaitScreen, DeletedDuringItsFadeOrWhileShown)
{
    FixedClock clock;
    HostOverlay& overlay = HostOverlay::instance();
    auto* screen = new IOSWaitScreen;
    WaitScreen::setInstance(screen);
    screen->show();
    screen->hide();
    FixedClock::frames(5);
    // Installing another (or none) deletes it mid-fade: the fade ends without it.
    WaitScreen::setInstance(nullptr);
    ASSERT_NE(overlay.getWaitView(), nullptr);
    FixedClock::frames(25);
    EXPECT_EQ(overlay.getWaitView(), nullptr);

    // Deleted while shown: its view goes with it.
    screen = new IOSWaitScreen;
    screen->show();
    delete screen;
    EXPECT_EQ(overlay.getWaitView(), nullptr);
    EXPECT_FALSE(overlay.blocksTouches());
}

namespace {

class WaitViewPixels : public GlSuite<200, 100> {
protected:
    static int red(int x, int y)
    {
        unsigned char rgba[4] = {0, 0, 0, 0};
        gl->pixel(x, y, rgba);
        return rgba[0];
    }
    static void whiteFrameWithOverlay()
    {
#if defined(__SANITIZE_ADDRESS__)
        // llvmpipe keeps allocations of its compiled draw code where the leak
        // checker does not look.
        __lsan::ScopedDisabler driverAllocations;
#endif
        gl->beginFrame();
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        HostOverlay::instance().draw(200, 100);
    }
};

} // namespace

TEST_F(WaitViewPixels, DimsTheWindowAndFadesOut)
{
    ASSERT_TRUE(gl->ok()) << gl->error();
    FixedClock clock;
    IOSWaitScreen screen;
    screen.show();
    whiteFrameWithOverlay();
    EXPECT_NEAR(red(10, 10), 128, 3);
    EXPECT_NEAR(red(190, 90), 128, 3);
    // The spinner is drawn grey on the dimmed centre, brighter than the dimming
    // where a strong spoke is.
    bool spinner = false;
    for (int y = 35; y < 65 && !spinner; ++y)
        for (int x = 85; x < 115 && !spinner; ++x)
            spinner = std::abs(red(x, y) - 128) > 8;
    EXPECT_TRUE(spinner);

    screen.hide();
    for (int frame = 0; frame < 13; ++frame) {
        HostClock::advance();
        whiteFrameWithOverlay();
    }
    // 260 ms into the fade.
    EXPECT_NEAR(red(10, 10), 191, 4);
    for (int frame = 0; frame < 13; ++frame) {
        HostClock::advance();
        whiteFrameWithOverlay();
    }
    EXPECT_EQ(red(10, 10), 255);
    EXPECT_EQ(HostOverlay::instance().getWaitView(), nullptr);
}
