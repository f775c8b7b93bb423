// The set-up thread against the main thread's frames: a whole start-up with the
// real Application over the sample bundle, then 120 frames. A server reply
// that arrives meanwhile (it subscribes and sends events, as the replies'
// listeners do) reaches the application only once set-up has completed.
#include "application/Application.h"
#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/EventDispatcher.h"
#include "core/EventListener.h"
#include "core/EventValue.h"
#include "core/EventNames.h"
#include "application/ZOApp.h"
#include "ofxiPhoneExtras.h"
#include "platform/audio/SoundFactory.h"
#include "platform/host/BundleInfo.h"
#include "platform/host/HostClock.h"
#include "platform/host/MainThreadQueue.h"
#include "support/BuildPaths.h"
#include "support/NullDevice.h"
#include "support/TempDir.h"
#include "ui/LayoutManager.h"
#include "utils/ofUtils.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace {

// Notes, when the first screen is entered, whether set-up had completed and
// its queued steps (string tables, fonts) had run.
class FirstScreenProbe : public EventListener {
public:
    FirstScreenProbe() { subscribe(kEventLayoutWillChange); }
    bool onEvent(const Event&) override
    {
        Application* app = Application::instance();
        ++switches;
        setUpBefore = app != nullptr && app->isSetupComplete() && app->isSetupQueueEmpty();
        return false;
    }
    int switches = 0;
    bool setUpBefore = false;
};

// What a reply's listener does: it subscribes and hears an event.
class ReplyListener : public EventListener {
public:
    bool onEvent(const Event&) override
    {
        heard = true;
        return false;
    }
    bool heard = false;
};

} // namespace

TEST(ZOAppThreads, StartUpAndFramesWithTheSetUpThread)
{
    FirstScreenProbe probe;
    TempDir dir;
    Device::setInstance(new NullDevice);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ofxiPhoneSetDocumentsDirectory(dir.path());
    ofSetDataPathRoot(BuildPaths::bundleDir() + "/");
    // A recent session: coming to the foreground does not return to the main
    // menu at once, so the first screen is the one set-up asks for.
    dir.write("config.txt", "social_net_session_end " + std::to_string(time(nullptr)) + "\n");
    HostClock::setFixedStep(1000.0 / 60.0);
    {
        ZOApp zo;
        zo.setup();
        // Without a window no aspect folder is chosen, so no screen is
        // registered: the first screen is registered by hand.
        ASSERT_NE(zo.getApplication()->getLayoutManager(), nullptr);
        zo.getApplication()->getLayoutManager()->registerLayout("MainMenu", "", "Layout");
        // Alerts and payloads arrive while set-up runs.
        zo.gotFocus();
        zo.queueRemoteNotification("{}");
        std::atomic<int> replies{0};
        bool setUpBeforeReply = false;
        std::thread poster([&] {
            MainThreadQueue::instance().post([&] {
                Application* running = Application::instance();
                setUpBeforeReply = running != nullptr && running->isSetupComplete();
                ReplyListener listener;
                listener.subscribe("e_reply");
                sendNamedEvent("e_reply", EventValue(&listener), EventValue());
                setUpBeforeReply = setUpBeforeReply && listener.heard;
                ++replies;
            });
        });
        // Frames while set-up runs, then 120 more.
        auto frame = [&] {
            MainThreadQueue::instance().drain();
            zo.update();
            HostClock::advance();
        };
        for (int i = 0; i < 10000 && zo.isSetupRunning(); ++i) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (int i = 0; i < 120; ++i)
            frame();
        poster.join();
        MainThreadQueue::instance().drain();
        EXPECT_EQ(replies, 1);
        EXPECT_TRUE(setUpBeforeReply);
        zo.finishSetup();
        Application* app = zo.getApplication();
        ASSERT_NE(app, nullptr);
        EXPECT_TRUE(app->isSetupComplete());
        EXPECT_EQ(app->getLayoutSwitcher().getCurrentName(), "MainMenu");
        EXPECT_EQ(probe.switches, 1);
        EXPECT_TRUE(probe.setUpBefore);
        EXPECT_EQ(zo.getSplash(), nullptr);
        zo.lostFocus();
        EXPECT_EQ(app->getConfig()->getUInt(cfgkey::social_net_session_number), 1u);
    }
    delete Application::instance();
    Application::setInstance(nullptr);
    SoundFactory::setInstance(nullptr);
    Device::setInstance(nullptr);
    HostClock::useRealTime();
}
