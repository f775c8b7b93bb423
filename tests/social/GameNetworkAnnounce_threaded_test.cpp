// The achievements manager made on a set-up thread announces its done
// achievements to the game network while the main thread signs in, drains
// its queue and reads the record.
#include "AchievementsTestSupport.h"

#include "platform/host/MainThreadQueue.h"
#include "platform/ios/GameCenterManager.h"
#include "platform/host/HostGameNetwork.h"
#include "social/IOSAchievementsHandler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

// Runs announcements on a second thread while the main thread drains its queue and reads the
// achievements, so that unguarded sharing between them has a chance to show. Sign-in is requested
// before the thread starts and completes through the drained queue. The final checks run after the
// join, on one thread.
TEST(GameNetworkAnnounce, ASetUpThreadAnnouncementMeetsTheMainThreadsSignIn)
{
    AchievementsEnvironment env;
    env.writeSave("<Achievements><Achievement done=\"1\" animationComplete=\"1\" openfeintid=\"701332\"/>"
                  "<Achievement done=\"1\" animationComplete=\"1\" openfeintid=\"605892\"/></Achievements>");
    MainThreadQueue::instance().bindToCurrentThread();
    IOSAchievementsHandler handler("<plist><dict><key>701332</key><string>zo.streak</string></dict></plist>");
    GameCenterManager& network = GameCenterManager::sharedGameCenterManager();
    std::unique_ptr<AchievementsMng> manager;
    std::atomic<bool> made{false};
    network.authenticateLocalPlayer();
    std::thread setup([&] {
        for (int i = 0; i < 50; ++i) {
            AchievementsMng announcing;
            announcing.announceDone();
        }
        manager = std::make_unique<AchievementsMng>();
        // Set after manager is assigned, so the main loop can't end before the last manager
        // exists.
        made.store(true);
    });
    size_t seen = 0;
    while (!made.load()) {
        MainThreadQueue::instance().drain();
        seen += network.network().achievements().size();
        std::this_thread::yield();
    }
    setup.join();
    MainThreadQueue::instance().drain();
    ASSERT_TRUE(network.gcSuccess());
    // Announced once more now that sign-in is certain; earlier announcements may have come too
    // soon to count.
    manager->announceDone();
    EXPECT_EQ(network.network().achievements().count("zo.streak"), 1u);
    EXPECT_EQ(network.network().achievements().count("grp.605892"), 1u);
    (void)seen;
}
