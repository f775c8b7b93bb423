// The mediation adapter: what a watched, shown, failed or early-closed video
// pays, by its tag.
#include "AdTestSupport.h"

#include "core/ConfigKeys.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "support/BadAmounts.h"
#include "support/StdoutCapture.h"

#include <string>

using namespace adtest;

namespace {

// Counts occurrences of the word, going on behind each hit; this equals the number of lines as
// long as a line names the word once. The word must not be empty, or the search would stay on the
// spot.
size_t linesNaming(const std::string& log, const std::string& word)
{
    size_t count = 0;
    for (size_t at = log.find(word); at != std::string::npos; at = log.find(word, at + word.size()))
        ++count;
    return count;
}

class AdMediationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The manager has to exist before the update is sent, as that event makes it create its
        // adapters. A failed ASSERT in SetUp keeps the test body from running, so the tests can
        // use these pointers unchecked.
        env.manager();
        sendNamedEvent(kEventConfigFileUpdate);
        heyzap = dynamic_cast<IOSHeyzap*>(env.manager().getAdvertiser("heyzap"));
        ASSERT_NE(heyzap, nullptr);
        ASSERT_NE(env.mediation, nullptr);
        ASSERT_EQ(env.mediation->rewardedDelegate != nullptr && env.mediation->videoDelegate != nullptr, true);
    }
    MediationClient::VideoDelegate& rewarded() { return *env.mediation->rewardedDelegate; }
    MediationClient::VideoDelegate& plain() { return *env.mediation->videoDelegate; }

    AdEnvironment env;
    IOSHeyzap* heyzap = nullptr;
    EventLog answers{{kEventAdHintReturn, kEventAdGlowReturn, kEventAdChestResultOk, kEventAdChestResultFail,
                      kEventAdsButtonCallback}};
};

TEST_F(AdMediationTest, ACompletedVideoAnswersByItsTagOnce)
{
    const struct {
        const char* tag;
        std::vector<std::string> answers;
    } cases[] = {
        {"hint1", {"event_ad_hint_return hint1", "event_ads_button_callback hint1"}},
        {"glow:3", {"event_ad_glow_return glow:3", "event_ads_button_callback glow:3"}},
        {"chest_bonus_for_ad",
         {"event_ad_chest_result_ok chest_bonus_for_ad", "event_ads_button_callback chest_bonus_for_ad"}},
    };
    for (const auto& c : cases) {
        heyzap->showVideo(c.tag);
        EXPECT_TRUE(heyzap->isShowing());
        // Shown is not watched for an incentivised video.
        rewarded().didShow();
        EXPECT_TRUE(answers.lines.empty()) << c.tag;
        rewarded().didComplete();
        // The second completion must add nothing: the expected lists name each event once. take()
        // also empties the log for the next tag.
        rewarded().didComplete();
        EXPECT_EQ(answers.take(), c.answers) << c.tag;
    }
}

TEST_F(AdMediationTest, AnUntaggedVideoPaysFreeMana)
{
    env.config().setUInt(cfgkey::count_from_event_ad_mana_cost, 7);
    heyzap->showVideo("");
    rewarded().didComplete();
    // The 7 mana goes to the free side. With no tag to hand back, the callback event carries the
    // text mana+7, made from the amount.
    EXPECT_EQ(env.mana().freeAdded, 7u);
    EXPECT_EQ(env.mana().paidAdded, 0u);
    EXPECT_EQ(env.services().boxes, (std::vector<std::string>{"Mana + 7 |DISMISS|"}));
    EXPECT_EQ(answers.take(), (std::vector<std::string>{"event_ads_button_callback mana+7"}));
}

// The untagged video's mana comes from the configuration: a value that is no
// amount pays nothing and shows nothing, with one log line; 0 pays nothing.
TEST_F(AdMediationTest, AnUntaggedVideoPaysOnlyASettingThatIsAnAmount)
{
    for (const std::string& amount : kBadAmounts) {
        SCOPED_TRACE(amount);
        env.config().setString(cfgkey::count_from_event_ad_mana_cost, amount);
        heyzap->showVideo("");
        // Capturing starts after showVideo(), so the log holds what the completion prints and not
        // what starting the video prints.
        StdoutCapture capture;
        rewarded().didComplete();
        const std::string log = capture.finish();
        // Both sums run on across the loop, so 0 here means that no amount so far has paid.
        EXPECT_EQ(env.mana().freeAdded + env.mana().paidAdded, 0u);
        EXPECT_EQ(linesNaming(log, "count_from_event_ad_mana_cost"), amount == "0" ? 0u : 1u) << log;
        if (amount != "0") {
            EXPECT_TRUE(env.services().boxes.empty());
            EXPECT_TRUE(answers.take().empty());
        }
        // The "0" row may leave a box or an answer, which is not checked; clearing both gives the
        // next amount an empty start.
        env.services().boxes.clear();
        answers.take();
    }
}

TEST_F(AdMediationTest, PlainVideosPayWhenShownFailuresOnlyAnswerTheChest)
{
    // Only a plain video: it counts once it is on screen.
    env.mediation->rewarded = false;
    env.mediation->plain = true;
    heyzap->showVideo("hint2");
    EXPECT_EQ(env.mediation->shown.back(), "plain hint2");
    plain().didShow();
    EXPECT_EQ(answers.take(), (std::vector<std::string>{"event_ad_hint_return hint2", "event_ads_button_callback hint2"}));

    env.mediation->rewarded = true;
    const struct {
        const char* tag;
        std::vector<std::string> answers;
    } failures[] = {
        {"hint1", {}},
        {"glow:2", {}},
        {"chest_bonus_for_ad", {"event_ad_chest_result_fail chest_bonus_for_ad"}},
    };
    for (const auto& c : failures) {
        heyzap->showVideo(c.tag);
        // Closed early or broken off: nothing is paid.
        rewarded().didFailToComplete();
        EXPECT_EQ(answers.take(), c.answers) << c.tag;
        EXPECT_TRUE(heyzap->isShowing());
    }

    // Nothing available: nothing shows and a late callback pays nothing.
    IOSHeyzap other;
    // The fixture's adapter still reports isShowing() after the failures above. A new one is
    // needed to see that an attempt with nothing available leaves that state false, and that
    // videoEnded() then pays nothing.
    other.start();
    env.mediation->rewarded = false;
    env.mediation->plain = false;
    other.showVideo("hint3");
    EXPECT_FALSE(other.isShowing());
    other.videoEnded();
    EXPECT_TRUE(answers.lines.empty());
}

} // namespace
