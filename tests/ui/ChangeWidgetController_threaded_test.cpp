// Switch requests from a second thread while the main thread updates.
#include "ScreenTestSupport.h"
#include "ui/ChangeWidgetController.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using Log = std::vector<std::string>;

// The names of the screens entered, in order.
Log entered(const Log& log)
{
    // The prefix is 17 characters long, so substr(17) leaves the bare name: "layoutWillChange:A"
    // gives "A".
    Log out;
    for (const std::string& line : log)
        if (line.rfind("layoutWillChange:", 0) == 0)
            out.push_back(line.substr(17));
    return out;
}

} // namespace

TEST(SwitcherThreads, RequestsFromAnotherThreadRunOnTheMainThreadInOrder)
{
    Log log;
    RecordingScreens screens(log);
    const char* const names[3] = {"A", "B", "C"};
    for (const char* name : names)
        screens.manager.registerLayout(name, "", "Layout");
    ChangeWidgetController switcher;
    switcher.setDelegate(&screens);
    switcher.setChangeEventEnabled(false);

    const int kRequests = 1000;
    std::atomic<bool> done{false};
    std::thread requester([&] {
        for (int i = 0; i < kRequests; ++i)
            switcher.changeWidget(names[i % 3], "");
        done = true;
    });
    // The flag is read before isBusy(): once it is set no further request can arrive, so an idle
    // controller really has finished. The frame limit turns a request that never completes into a
    // failed check instead of an endless loop.
    for (int frames = 0; frames < 100000 && (!done || switcher.isBusy()); ++frames)
        switcher.update(JTime::fromMilliseconds(20));
    requester.join();
    for (int i = 0; i < 5; ++i)
        switcher.update(JTime::fromMilliseconds(20));

    EXPECT_FALSE(screens.calledOffThread);
    // Every request ran in order, each one that did not name the screen
    // already shown: the entered screens never repeat and follow the cycle.
    Log screensEntered = entered(log);
    ASSERT_FALSE(screensEntered.empty());
    size_t at = 0;
    for (const std::string& name : screensEntered) {
        // Skips requests that were not entered, so A followed by C goes from 0 past 1 to 2. If all
        // 1000 were entered there is no slack, and one name out of turn runs off the end.
        while (at < static_cast<size_t>(kRequests) && names[at % 3] != name)
            ++at;
        ASSERT_LT(at, static_cast<size_t>(kRequests)) << "out of order: " << name;
        ++at;
    }
    // The last index is 999, and 999 % 3 is 0, so the final screen is "A".
    EXPECT_EQ(switcher.getCurrentName(), names[(kRequests - 1) % 3]);
    EXPECT_EQ(switcher.getRequestCount(), 0u);
}

TEST(SwitcherThreads, HeldRequestsWaitForTheOwner)
{
    Log log;
    RecordingScreens screens(log);
    screens.manager.registerLayout("MainMenu", "", "Layout");
    ChangeWidgetController switcher;
    switcher.setDelegate(&screens);
    switcher.setIncomingHeld(true);
    std::thread setup([&] {
        if (switcher.getCurrentName() != "MainMenu")
            switcher.changeWidget("MainMenu", "");
    });
    setup.join();
    // Three frames pass without the held request starting, yet it counts as busy; one frame after
    // the release is enough to show the screen.
    for (int i = 0; i < 3; ++i)
        switcher.update(JTime::fromMilliseconds(20));
    EXPECT_TRUE(switcher.isBusy());
    EXPECT_EQ(screens.uses("MainMenu"), -1);
    switcher.setIncomingHeld(false);
    switcher.update(JTime::fromMilliseconds(20));
    EXPECT_EQ(switcher.getCurrentName(), "MainMenu");
    EXPECT_FALSE(switcher.isBusy());
    EXPECT_FALSE(screens.calledOffThread);
}
