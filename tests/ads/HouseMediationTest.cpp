// The house mediation client under the manager: presence by the chosen
// outcome, the one-second video on the host overlay, its trace lines and the
// answers its end sends; closing early or a failure pays nothing.
#include "AdTestSupport.h"

#include "ads/AdPresenceRequest.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostOverlay.h"
#include "platform/host/HouseAdPanel.h"
#include "platform/host/MainThreadQueue.h"

#include <cstdlib>

using namespace adtest;

namespace {

class HouseMediationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HostOverlay::instance().clearItems();
        IOSHeyzap::setClientMaker(nullptr);
        env.manager();
        sendNamedEvent(kEventConfigFileUpdate);
    }
    void TearDown() override
    {
        HostOverlay::instance().clearItems();
        unsetenv("ZEMBLE_ORIN_REWARDED_VIDEO");
    }
    static bool asked()
    {
        AdPresenceRequest query;
        query.name = "glow";
        sendNamedEvent(kEventAdPresenceRequest, EventValue(), EventValue(&query));
        return query.available;
    }
    static void runFor(uint64_t micros)
    {
        MainThreadQueue::instance().drain();
        HostOverlay::instance().updateItems(HostClock::monotonicMicros() + micros);
        MainThreadQueue::instance().drain();
    }

    AdEnvironment env;
    EventLog answers{{kEventAdGlowReturn, kEventAdChestResultOk, kEventAdChestResultFail, kEventAdHintReturn}};
};

TEST_F(HouseMediationTest, TheOutcomeDecidesPresenceAndAnswers)
{
    struct Case {
        const char* mode;
        bool present;
        std::vector<std::string> answers;
        std::vector<std::string> trace;
    };
    const Case cases[] = {
        {"ok",
         true,
         {"event_ad_chest_result_ok chest_bonus_for_ad"},
         {"video chest_bonus_for_ad started", "video chest_bonus_for_ad ok"}},
        {"rewarded", true, {"event_ad_chest_result_ok chest_bonus_for_ad"}, {}},
        {"fail", true, {"event_ad_chest_result_fail chest_bonus_for_ad"}, {"video chest_bonus_for_ad failed"}},
        {"none", false, {}, {}},
    };
    for (const Case& c : cases) {
        setenv("ZEMBLE_ORIN_REWARDED_VIDEO", c.mode, 1);
        const size_t traced = env.trace("ad").size();
        EXPECT_EQ(asked(), c.present) << c.mode;
        EXPECT_EQ(Device::isAdVideoReady(), c.present) << c.mode;
        sendNamedEvent(kEventAdChestClicked);
        // Nothing answers inside the click.
        EXPECT_TRUE(answers.lines.empty()) << c.mode;
        if (std::string(c.mode) == "ok") {
            ASSERT_EQ(HostOverlay::instance().items().size(), 1u);
            runFor(0);
            const std::string line = HostOverlay::instance().items()[0]->dumpLine();
            EXPECT_EQ(line.rfind("housead kind=rewarded tag=chest_bonus_for_ad state=playing frame=1/10 close=", 0), 0u)
                << line;
            // Half a second in, nothing has ended; the music is silent.
            runFor(500000);
            EXPECT_TRUE(answers.lines.empty());
            EXPECT_FALSE(env.music().isSwitchOn("house_ad"));
        }
        runFor(1000001);
        EXPECT_TRUE(env.music().isSwitchOn("house_ad")) << c.mode;
        EXPECT_TRUE(HostOverlay::instance().items().empty()) << c.mode;
        EXPECT_EQ(answers.take(), c.answers) << c.mode;
        if (!c.trace.empty()) {
            std::vector<std::string> lines = env.trace("ad");
            EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(traced), lines.end()), c.trace)
                << c.mode;
        }
    }
}

TEST_F(HouseMediationTest, ClosingEarlyPaysNothing)
{
    sendNamedEvent(kEventAdHintClicked, EventValue(), EventValue("hint1"));
    ASSERT_EQ(HostOverlay::instance().items().size(), 1u);
    runFor(0);
    EXPECT_FALSE(env.music().isSwitchOn("house_ad"));
    EXPECT_TRUE(HostOverlay::instance().back());
    EXPECT_TRUE(env.music().isSwitchOn("house_ad"));
    runFor(2000000);
    EXPECT_TRUE(answers.lines.empty());
    EXPECT_EQ(env.trace("ad").back(), "video hint1 closed");
    // The next video is available again and pays.
    EXPECT_TRUE(asked());
}

TEST_F(HouseMediationTest, NoCallbackReachesADestroyedAdapter)
{
    setenv("ZEMBLE_ORIN_REWARDED_VIDEO", "fail", 1);
    sendNamedEvent(kEventAdChestClicked);
    unsetenv("ZEMBLE_ORIN_REWARDED_VIDEO");
    sendNamedEvent(kEventAdHintClicked, EventValue(), EventValue("hint1"));
    env.dropManager();
    // The video went with its client, and the music is back.
    EXPECT_TRUE(env.music().isSwitchOn("house_ad"));
    runFor(2000000);
    EXPECT_TRUE(answers.lines.empty());
}

} // namespace
