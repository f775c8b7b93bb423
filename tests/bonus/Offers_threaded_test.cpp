// The set-up thread builds the timed actions and starts the automatic offers;
// the main thread then runs their timer, events and updates.
#include "shop/InAppTestSupport.h"

#include "bonus/AutoAction.h"
#include "bonus/AutoOffers.h"
#include "core/EventDispatcher.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Checks that automatic offers and timed actions work when one thread sets them up and another
// drives them. The configuration and preset files are written first, the set-up thread runs to its
// end, and the main thread then steps the application and sends events. AutoOffers is a shared
// instance, so the fixture resets it on both sides of each test.
class OffersThreadedTest : public inapptest::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        AutoOffers::instance()->resetForTests();
    }
    void TearDown() override
    {
        AutoOffers::instance()->resetForTests();
        StoreTest::TearDown();
    }
};

TEST_F(OffersThreadedTest, SetUpThreadThenMainThread)
{
    data.write("data/auto_offers_presets.xml",
               "<Presets><Offer id=\"auto_offer_lt_100_mp\" period=\"600\" bonus_type=\"inapp_mana_x2\" "
               "inapp_info_id=\"inapp4\"/><Offer id=\"auto_offer_episode_unlock\" period=\"600\"/></Presets>");
    documents.write("auto_action.xml", "");
    for (const char* key : {"auto_offers_enabled", "inapp_mulx2_bonuses_enabled", "auto_action_enable"})
        config().setBool(key, true);
    config().setString("auto_action_info", "{\"mana200\":\"mana1000\"}");
    std::thread setup([this] {
        app.createAutoAction();
        AutoOffers::instance()->init();
    });
    // Joining here means the two threads never touch the offers at the same time.
    setup.join();
    good("mana").consume(good("mana").getAmount());
    // 300 updates of 20 ms give the timed actions 6 seconds.
    for (int i = 0; i < 300; ++i) {
        step();
        app.getAutoAction()->update(JTime::fromMilliseconds(20));
    }
    EXPECT_EQ(AutoOffers::instance()->getOffers().count("auto_offer_lt_100_mp"), 1u);
    EXPECT_TRUE(sendNamedEvent("event_step_next_episode"));
    EXPECT_EQ(AutoOffers::instance()->getOffers().count("auto_offer_episode_unlock"), 1u);
    // auto_action_info maps mana200 to mana1000, so this purchase must yield an action under the
    // second name.
    app.getAutoAction()->onPurchase("mana200");
    ASSERT_NE(app.getAutoAction()->findAction("mana1000"), nullptr);
    step();
    app.getAutoAction()->update(JTime::fromMilliseconds(20));
    EXPECT_NE(app.getAutoAction()->findAction("mana1000"), nullptr);
}

} // namespace
