// The stand-in ad manager: presence answers by mode, the one-second local
// video on the host overlay, and the answers its end sends.
#include "BonusTestSupport.h"

#include "ads/AdPresenceRequest.h"
#include "ads/IOSAdvertisementManager.h"
#include "ads/TestRewardedVideo.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostOverlay.h"

#include <gtest/gtest.h>

using namespace bonustest;

namespace {

class AdStandInTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.start();
        // The overlay is one shared instance, so videos left by another test would upset the item
        // counts.
        HostOverlay::instance().clearItems();
    }
    void TearDown() override
    {
        HostOverlay::instance().clearItems();
        // The manager outlives the test as well; without this the last mode of the table, None,
        // would stay in force for later tests.
        manager().setMode(IOSAdvertisementManager::VideoMode::Ok);
    }
    static IOSAdvertisementManager& manager() { return IOSAdvertisementManager::instance(); }
    // The listener writes its answer into the query on this stack frame through the pointer in the
    // event, so the event has to be handled before the send returns.
    static bool asked()
    {
        AdPresenceRequest query;
        query.name = "glow";
        sendNamedEvent(kEventAdPresenceRequest, EventValue(), EventValue(&query));
        return query.available;
    }
    // Lets the overlay's videos run past their second.
    static void runVideos() { HostOverlay::instance().updateItems(HostClock::monotonicMicros() + 1000001); }

    BonusEnvironment env;
    EventLog answers{{kEventAdGlowReturn, kEventAdChestResultOk, kEventAdChestResultFail}};
};

TEST_F(AdStandInTest, TheModeDecidesPresenceAndOutcome)
{
    struct Case {
        IOSAdvertisementManager::VideoMode mode;
        bool present;
        std::vector<std::string> answers;
    };
    // A failed glow video sends no answer at all, so the Fail row expects just the chest's line
    // although two videos ran.
    const Case cases[] = {
        {IOSAdvertisementManager::VideoMode::Ok,
         true,
         {"event_ad_glow_return object glow:2", "event_ad_chest_result_ok object chest_bonus_for_ad"}},
        {IOSAdvertisementManager::VideoMode::Fail, true, {"event_ad_chest_result_fail object chest_bonus_for_ad"}},
        {IOSAdvertisementManager::VideoMode::None, false, {}},
    };
    for (const Case& c : cases) {
        manager().setMode(c.mode);
        EXPECT_EQ(asked(), c.present);
        EXPECT_EQ(Device::isAdVideoReady(), c.present);
        sendNamedEvent(kEventAdGlowClicked, EventValue(), EventValue("glow:2"));
        sendNamedEvent(kEventAdChestClicked);
        // The glow and the chest click each put up a video of their own; without presence the
        // clicks put up none.
        EXPECT_EQ(HostOverlay::instance().items().size(), c.present ? 2u : 0u);
        if (c.present) {
            EXPECT_EQ(HostOverlay::instance().items()[0]->dumpLine(), "ad_video tag=glow:2 state=playing");
            // Half a second in, nothing has ended.
            HostOverlay::instance().updateItems(HostClock::monotonicMicros() + 500000);
            EXPECT_TRUE(answers.lines.empty());
        }
        runVideos();
        EXPECT_TRUE(HostOverlay::instance().items().empty());
        // take() also empties the log, which the check for no early answers in the next row relies
        // on.
        EXPECT_EQ(answers.take(), c.answers);
    }
}

} // namespace
