/*
 * Drives the ZOApp shell frame by frame and checks what it passes to the application while set-up
 * runs on another thread and after it. The first group uses an application whose setup() blocks
 * until released and which writes each call into a list, so the tests compare exact call orders.
 * Its fixture installs that application before ZOApp::setup() and releases the blocked thread
 * before tearing anything down. The second group runs a real Application over temporary folders
 * and checks focus, session counting and launch notifications through the config, the trace file
 * and the screen switcher.
 */
#include "application/Application.h"
#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Trace.h"
#include "application/ZOApp.h"
#include "ofxiPhoneExtras.h"
#include "platform/audio/SoundFactory.h"
#include "VTTouchManager.h"
#include "platform/host/HostClock.h"
#include "automation/ProgramAutomation.h"
#include "platform/host/HostLoop.h"
#include "platform/host/MainThreadQueue.h"
#include "graphics/ScreenScaler.h"
#include "platform/host/HostOverlay.h"
#include "platform/ios/IOSAutoSplashView.h"
#include "support/NullDevice.h"
#include "support/TempDir.h"
#include "utils/ofUtils.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// An application whose set-up waits until the test releases it, and which
// records what the shell calls.
class RecordingApplication : public Application {
public:
    void init() override {}
    void setup() override
    {
        // The predicate covers a release that comes before this thread starts waiting, as well as
        // spurious wake-ups. The wait gives up the lock meanwhile, so finishSetup() can take it.
        std::unique_lock<std::mutex> guard(lock);
        released.wait(guard, [&] { return mayFinish; });
        setupDone = true;
    }
    void update(JTime) override { calls.push_back("update"); }
    void draw() override { calls.push_back("draw"); }
    // Lets a test keep set-up's remaining steps pending after the thread has ended, which is a
    // separate condition for the splash to fade.
    bool isSetupQueueEmpty() override { return queueEmpty; }
    void gotFocus() override { calls.push_back("gotFocus"); }
    void lostFocus() override { calls.push_back("lostFocus"); }
    void handleRemoteNotification(const std::string& payload) override { calls.push_back("payload " + payload); }
    bool touchDown(const ofPoint& p) override
    {
        calls.push_back("touchDown");
        lastPoint = p;
        return false;
    }
    bool multiTouchDown(const TouchMap&) override
    {
        calls.push_back("multiTouchDown");
        return false;
    }

    // May be called more than once: a test releases set-up through waitForSetup() and TearDown()
    // does so again. The flag is set under the lock, so the waiting thread cannot miss it between
    // its check and its sleep.
    void finishSetup()
    {
        {
            std::lock_guard<std::mutex> guard(lock);
            mayFinish = true;
        }
        released.notify_all();
    }

    std::mutex lock;
    std::condition_variable released;
    bool mayFinish = false;
    // Atomic because the test thread polls it without taking the lock.
    std::atomic<bool> setupDone{false};
    bool queueEmpty = true;
    // Has no lock of its own: setup(), which runs on the other thread, does not write to it.
    std::vector<std::string> calls;
    ofPoint lastPoint;
};

class ZOAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Device::setInstance(new NullDevice);
        // The last argument 0 keeps an audio driver already chosen in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ofxiPhoneSetDocumentsDirectory(dir.path());
        app = new RecordingApplication;
        Application::setInstance(app);
        zo = std::make_unique<ZOApp>();
        zo->setup();
    }
    // Release comes first, so that no thread is left blocked in setup() when the shell and then
    // the application are destroyed. The shell goes before the application it calls.
    void TearDown() override
    {
        app->finishSetup();
        zo.reset();
        Application::setInstance(nullptr);
        delete app;
        SoundFactory::setInstance(nullptr);
        Device::setInstance(nullptr);
    }
    void waitForSetup()
    {
        app->finishSetup();
        while (!app->setupDone)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // setupDone is set inside setup(), shortly before it returns; the pause gives the thread
        // time to get out of it.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    size_t count(const std::string& call) const
    {
        return static_cast<size_t>(std::count(app->calls.begin(), app->calls.end(), call));
    }

    TempDir dir;
    RecordingApplication* app = nullptr;
    std::unique_ptr<ZOApp> zo;
};

} // namespace

TEST_F(ZOAppTest, OnePayloadPerFrameOldestFirstAlsoDuringSetUp)
{
    zo->queueRemoteNotification("{\"n\":1}");
    zo->queueRemoteNotification("{\"n\":2}");
    zo->update();
    EXPECT_EQ(app->calls, std::vector<std::string>{"payload {\"n\":1}"});
    zo->update();
    EXPECT_EQ(app->calls, (std::vector<std::string>{"payload {\"n\":1}", "payload {\"n\":2}"}));
    // Set-up is still blocked in this test, so the payloads arrive although no frame does.
    EXPECT_EQ(count("update"), 0u);
}

TEST_F(ZOAppTest, SplashStaysUntilSetUpThenFadesInTenFrames)
{
    ASSERT_NE(zo->getSplash(), nullptr);
    EXPECT_EQ(HostOverlay::instance().getSplash(), zo->getSplash());
    for (int i = 0; i < 5; ++i)
        zo->update();
    EXPECT_EQ(count("update"), 0u);
    EXPECT_FLOAT_EQ(zo->getSplash()->getAlpha(), 1.0f);
    waitForSetup();
    // Steps still queued keep it opaque.
    app->queueEmpty = false;
    zo->update();
    EXPECT_FLOAT_EQ(zo->getSplash()->getAlpha(), 1.0f);
    app->queueEmpty = true;
    float expected = 1.0f;
    // Nine frames take the opacity from 0.9 down to 0.1 with the splash still there; the tenth,
    // after the loop, removes it from the shell and the overlay.
    for (int frame = 1; frame <= 9; ++frame) {
        zo->update();
        expected -= 0.1f;
        ASSERT_NE(zo->getSplash(), nullptr) << frame;
        EXPECT_FLOAT_EQ(zo->getSplash()->getAlpha(), expected);
    }
    zo->update();
    EXPECT_EQ(zo->getSplash(), nullptr);
    EXPECT_EQ(HostOverlay::instance().getSplash(), nullptr);
}

TEST_F(ZOAppTest, FocusDuringSetUpWaitsForCompletionInArrivalOrder)
{
    zo->gotFocus();
    zo->lostFocus();
    zo->gotFocus();
    zo->update();
    EXPECT_EQ(count("gotFocus"), 0u);
    waitForSetup();
    zo->update();
    // The held focus changes come ahead of the first frame's "update", and the repeated gotFocus
    // is kept, not merged with the first.
    EXPECT_EQ(app->calls, (std::vector<std::string>{"gotFocus", "lostFocus", "gotFocus", "update"}));
    zo->lostFocus(); // after set-up: at once
    EXPECT_EQ(app->calls.back(), "lostFocus");
}

TEST_F(ZOAppTest, QuittingJoinsSetUpAndDeliversHeldFocus)
{
    zo->gotFocus();
    // The release has to come from another thread, because zo->finishSetup() waits for set-up to
    // end and would otherwise block this one for good.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        app->finishSetup();
    });
    zo->finishSetup();
    releaser.join();
    EXPECT_TRUE(app->setupDone);
    EXPECT_FALSE(zo->isSetupRunning());
    EXPECT_EQ(count("gotFocus"), 1u);
}

// While set-up runs the shell hands the application no frame, no drawing and
// no touch, and keeps other threads' work for the main thread queued; once it
// has completed, all of that goes through, the queued work in its order.
TEST_F(ZOAppTest, NothingButPayloadsReachesTheApplicationWhileSetUpRuns)
{
    ofTouchEventArgs touch;
    touch.x = 100;
    touch.y = 200;
    ofTouchMap touches;
    touches[0] = touch;
    std::vector<std::string> replies;
    std::thread replier([&] {
        // Records how many calls the application has had when the work finally runs, not when it
        // is posted. "reply 2" below thus proves that it ran after one update and one draw.
        MainThreadQueue::instance().post([&] { replies.push_back("reply " + std::to_string(app->calls.size())); });
    });
    // Joined so that the work is surely queued before the first drain.
    replier.join();
    zo->touchDown(touch);
    zo->multiTouchDown(touches);
    zo->launchedWithURL("zemble://open", "browser");
    for (int i = 0; i < 3; ++i) {
        MainThreadQueue::instance().drain();
        zo->update();
        zo->draw();
    }
    EXPECT_TRUE(app->calls.empty());
    EXPECT_TRUE(replies.empty());
    EXPECT_TRUE(MainThreadQueue::instance().isHeld());

    waitForSetup();
    zo->update();
    zo->draw();
    EXPECT_FALSE(MainThreadQueue::instance().isHeld());
    MainThreadQueue::instance().drain();
    EXPECT_EQ(replies, std::vector<std::string>{"reply 2"});
    zo->touchDown(touch);
    zo->multiTouchDown(touches);
    // One touchDown and one multiTouchDown are listed, so the touches sent during set-up were
    // dropped and not replayed.
    EXPECT_EQ(app->calls, (std::vector<std::string>{"update", "draw", "touchDown", "multiTouchDown"}));
}

TEST_F(ZOAppTest, TouchesAreConvertedAndEmptyMapsIgnored)
{
    waitForSetup();
    zo->update();
    app->calls.clear();
    ofTouchMap empty;
    zo->multiTouchDown(empty);
    zo->multiTouchMoved(empty);
    zo->multiTouchUp(empty);
    zo->multiTouchCancelled(empty);
    EXPECT_TRUE(app->calls.empty());
    ofTouchEventArgs touch;
    touch.x = 100;
    touch.y = 200;
    zo->touchDown(touch);
    EXPECT_EQ(app->calls, std::vector<std::string>{"touchDown"});
}

// A tap in design units, as a script gives it, goes out to host points and back
// through the touch manager and ZOApp to the application, on both profiles.
TEST_F(ZOAppTest, DesignTapReachesTheApplication)
{
    waitForSetup();
    zo->update();
    struct Case { unsigned sw, sh, dw, dh; float pixelScale; float retina; };
    const Case cases[] = {
        {1024, 768, 1024, 768, 1.0f, 1.0f},
        {640, 1136, 320, 568, 2.0f, 2.0f},
        {1136, 640, 1024, 768, 1.0f, 1.0f},
    };
    ScreenScaler& scaler = ScreenScaler::instance();
    for (const Case& c : cases) {
        // The scaler is shared by the whole process, so each case starts from a reset one, and the
        // last reset keeps these sizes from later tests.
        scaler.reset();
        scaler.setWindowSize(c.sw, c.sh);
        scaler.setDesignSize(c.dw, c.dh);
        scaler.setPixelScale(c.pixelScale);
        VTTouchManager manager(c.retina, zo.get());
        ofPoint points = ProgramAutomation::designPointToHostPoints(100, 200, c.retina);
        manager.touchesBegan({HostTouch{1, points.x, points.y}});
        manager.touchesEnded({HostTouch{1, points.x, points.y}});
        // lastPoint is written by touchDown alone, so the end of the touch does not alter it. The
        // tolerance allows for rounding on the way out and back.
        EXPECT_NEAR(app->lastPoint.x, 100.0f, 0.01f);
        EXPECT_NEAR(app->lastPoint.y, 200.0f, 0.01f);
    }
    scaler.reset();
}

namespace {

// A real application over a temporary bundle and documents folder.
class FocusTest : public ::testing::Test {
protected:
    // The files are written before the calls that read them: config.txt before createConfig(),
    // layouts.xml before loadLayouts(). countLaunch() brings the session number to 1, from which
    // the counting test starts.
    void SetUp() override
    {
        Device::setInstance(new NullDevice);
        dir.write("bundle/data/config.txt", "");
        app.setDataRoot(dir.file("bundle"));
        app.setDocumentsRoot(dir.file("documents"));
        dir.write("documents/x", "");
        app.createConfig();
        app.countLaunch();
        // The one screen the return to the main menu asks for.
        dir.write("bundle/aspect/layouts.xml", "<Layouts><Layout name=\"MainMenu\"/></Layouts>");
        Application::setInstance(&app);
        app.loadLayouts();
        Trace::open(dir.file("trace.txt"));
        Trace::observeEventsAndCommands();
    }
    void TearDown() override
    {
        Trace::close();
        Application::setInstance(nullptr);
        Device::setInstance(nullptr);
    }
    std::string trace() { return TempDir::read(dir.file("trace.txt")); }

    TempDir dir;
    Application app;
};

} // namespace

// The end of the session is overwritten after lostFocus(), which sets it itself. An end 3600
// seconds ahead gives an absence of -3600, which must not count as a long one, as it would in
// unsigned arithmetic; an end 100 seconds back exceeds the timeout of 1.
TEST_F(FocusTest, AClockSetBackResetsNothingALongAbsenceDoes)
{
    Config& config = *app.getConfig();
    config.setUInt(cfgkey::initgame_params_reset_to_main_menu_timeout, 1);
    app.lostFocus();
    // The clock went back an hour since the focus loss.
    config.setInt(cfgkey::social_net_session_end, HostClock::wallSeconds() + 3600);
    app.gotFocus();
    EXPECT_FALSE(app.getLayoutSwitcher().isBusy());

    app.lostFocus();
    config.setInt(cfgkey::social_net_session_end, HostClock::wallSeconds() - 100);
    app.gotFocus();
    EXPECT_TRUE(app.getLayoutSwitcher().isBusy()); // "MainMenu" is asked for
}

// A window gets its first focus as the set-up thread ends, while set-up's
// steps (string tables, fonts) still run and the screens wait for them: the
// return to the main menu after a long absence waits with them, instead of
// showing the main menu at once without its texts and fonts.
TEST_F(FocusTest, AReturnDuringStartUpWaitsForTheTextsAndFonts)
{
    Config& config = *app.getConfig();
    config.setUInt(cfgkey::initgame_params_reset_to_main_menu_timeout, 1);
    config.setInt(cfgkey::social_net_session_end, HostClock::wallSeconds() - 100);
    app.gotFocus();
    ChangeWidgetController& screens = app.getLayoutSwitcher();
    screens.update(JTime::fromMilliseconds(20));
    EXPECT_EQ(screens.getCurrentName(), "");
    // Busy with no current screen: the main menu has been asked for but is held back.
    EXPECT_TRUE(screens.isBusy());
    // Once set-up's steps have run the screens are let go.
    screens.setIncomingHeld(false);
    screens.update(JTime::fromMilliseconds(20));
    EXPECT_EQ(screens.getCurrentName(), "MainMenu");
}

TEST_F(FocusTest, TwoLossesWithoutAReturnCountOneLaunch)
{
    Config& config = *app.getConfig();
    EXPECT_EQ(config.getUInt(cfgkey::social_net_session_number), 1u);
    app.lostFocus();
    app.lostFocus();
    // The second loss must not count again; the number rises to 2 on the return.
    EXPECT_EQ(config.getUInt(cfgkey::social_net_session_number), 1u);
    app.gotFocus();
    EXPECT_EQ(config.getUInt(cfgkey::social_net_session_number), 2u);
    EXPECT_NE(trace().find("event event_application_return"), std::string::npos);
    EXPECT_NE(TempDir::read(dir.file("documents/config.txt")).find("social_net_session_end "), std::string::npos);
}

TEST_F(FocusTest, LaunchPayloadIsHeldUntilThePushHandlerExists)
{
    app.handleLaunchNotification("{\"aps\":{}}");
    // The source is 1 after a launch payload, 2 after a local notification and 0 once cleared.
    EXPECT_EQ(app.getLaunchSource(), 1);
    EXPECT_EQ(app.getHeldLaunchPayload(), "{\"aps\":{}}");
    app.clearLaunchSource();
    EXPECT_EQ(app.getLaunchSource(), 0);
    app.markLaunchedFromLocalNotification();
    EXPECT_EQ(app.getLaunchSource(), 2);
}
