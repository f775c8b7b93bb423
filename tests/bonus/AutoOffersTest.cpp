// The automatic offers: what starts them in doubling mode, their records and
// file, the queries of the shop and the bank, the X2 box and the supersale
// with its two-stage box.
#include "BonusTestSupport.h"

#include "bonus/AutoAction.h"
#include "bonus/AutoOffers.h"
#include "bonus/InappTimer.h"
#include "bonus/MessageBoxMinP.h"
#include "bonus/MessageBoxX2.h"
#include "core/EventDispatcher.h"
#include "ui/Label.h"
#include "ui/Layout.h"

#include <gtest/gtest.h>

using namespace bonustest;

namespace {

// Offers whose id starts with auto_offer_ are started by conditions or game events. The entries
// named inapp1 and inapp2 belong to the supersale: the id is the product asked for and
// inapp_info_id the one offered instead. The Something element must be skipped by the reader, as
// only Offer elements count.
const std::string kPresets =
    "<Presets>"
    "<Offer id=\"auto_offer_gt_32_elements\" period=\"600\" bonus_type=\"inapp_mana_x2\" inapp_info_id=\"inapp4\"/>"
    "<Offer id=\"auto_offer_gt_50_elements\" period=\"600\" bonus_type=\"discount\"/>"
    "<Offer id=\"auto_offer_lt_100_mp\" period=\"3600\" bonus_type=\"inapp_mana_x2\" inapp_info_id=\"inapp4\"/>"
    "<Offer id=\"auto_offer_lt_100_mp3\" period=\"3600\" bonus_type=\"inapp_discount_x2\" inapp_info_id=\"inapp1\"/>"
    "<Offer id=\"auto_offer_lt_100_mp4\" period=\"3600\" inapp_info_id=\"inapp1\"/>"
    "<Offer id=\"auto_offer_lt_100_mp5\" period=\"3600\" inapp_info_id=\"inapp2\"/>"
    "<Offer id=\"auto_offer_lt_100_mp6\" period=\"3600\" bonus_type=\"inapp_mana_x2\" inapp_info_id=\"inapp2\"/>"
    "<Offer id=\"auto_offer_gt_2500_mp\" period=\"600\" bonus_type=\"discount\"/>"
    "<Offer id=\"auto_offer_create_i_artifact\" period=\"600\"/>"
    "<Offer id=\"auto_offer_create_gt_i_artifact\" period=\"600\" repeat=\"1\"/>"
    "<Offer id=\"auto_offer_episode_unlock\" period=\"600\"/>"
    "<Offer id=\"auto_offer_quest_completed\" period=\"600\"/>"
    "<Offer id=\"inapp2\" period=\"600\" inapp_info_id=\"inapp3\"/>"
    "<Offer id=\"inapp1\" period=\"600\" repeat=\"1\" inapp_info_id=\"inapp3\"/>"
    "<Something id=\"auto_offer_ignored\" period=\"600\"/>"
    "</Presets>";

// The packs behind the products and discounts. A product's "what" names its pack, and the doubled
// pack carries the prefix x2_, so 3000 mana becomes 6000. The packs named after an offer hold its
// discounts as negative amounts; the positive mana amount in one of them checks that such a value
// is not taken for a discount.
const std::string kOfferPacks =
    "<BonusPack name=\"mana200\"><Commodity name=\"mana\" amount=\"200\"/></BonusPack>"
    "<BonusPack name=\"mana450\"><Commodity name=\"mana\" amount=\"450\"/></BonusPack>"
    "<BonusPack name=\"mana1000\"><Commodity name=\"mana\" amount=\"1000\"/></BonusPack>"
    "<BonusPack name=\"mana_more\"><Commodity name=\"mana\" amount=\"100\"/></BonusPack>"
    "<BonusPack name=\"mana3000\"><Commodity name=\"mana\" amount=\"3000\"/></BonusPack>"
    "<BonusPack name=\"x2_mana3000\"><Commodity name=\"mana\" amount=\"6000\"/></BonusPack>"
    "<BonusPack name=\"x2_mana1000\"><Commodity name=\"mana\" amount=\"2000\"/></BonusPack>"
    "<BonusPack name=\"auto_offer_gt_50_elements\"><Commodity name=\"hint1\" amount=\"-30\"/></BonusPack>"
    "<BonusPack name=\"auto_offer_gt_2500_mp\"><Commodity name=\"hint1\" amount=\"-50\"/>"
    "<Commodity name=\"mana\" amount=\"20\"/></BonusPack>";

const std::string kX2Layout = "<Dialog name=\"x2\" width=\"400\" height=\"300\">"
                              "<Text name=\"old_price\" text=\"old\"/><Text name=\"new_price\" text=\"new\"/>"
                              "<Text name=\"new_price_shadow\" text=\"new\"/><Text name=\"sale\" text=\"sale\"/>"
                              "<Button name=\"middle\" y=\"200\" width=\"100\" height=\"40\"/>"
                              "<Button name=\"buy_more\" y=\"250\" width=\"100\" height=\"40\"/>"
                              "<Button name=\"close\" x=\"360\" width=\"40\" height=\"40\"/></Dialog>";

// The blue widgets belong to the first stage and the red ones to the second; the test tells the
// stages apart by which tape is visible.
const std::string kSupersaleLayout =
    "<Dialog name=\"supersale\" width=\"400\" height=\"300\">"
    "<Widget name=\"redtape\"/><Widget name=\"content_red\"/><Widget name=\"bluetape\"/>"
    "<Widget name=\"content_blue\"/><Text name=\"text_close_button\"/><Text name=\"text_name\"/>"
    "<Text name=\"mana_new\"/><Text name=\"text_info\"/><Text name=\"mana_old\"/><Text name=\"time\"/>"
    "<Button name=\"ok_button\" width=\"100\" height=\"40\"/>"
    "<Button name=\"close_button\" y=\"50\" width=\"100\" height=\"40\"/>"
    "<Button name=\"area_update_button\" y=\"100\" width=\"100\" height=\"40\"/>"
    "<Button name=\"middle\" y=\"150\" width=\"100\" height=\"40\"/>"
    "<Button name=\"close\" x=\"360\" width=\"40\" height=\"40\"/></Dialog>";

class AutoOffersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // AutoOffers is a single shared instance, so its state is cleared before the files are
        // written and again in TearDown, or records of one test would show up in the next.
        AutoOffers::instance()->resetForTests();
        env.dir().write("data/auto_offers_presets.xml", kPresets);
        env.writeGoods(kGoods + kPacks + kOfferPacks);
        env.writeLayout(AutoOffers::kX2BoxLayout, kX2Layout);
        env.writeLayout(AutoOffers::kSupersaleBoxLayout, kSupersaleLayout);
        env.writeLayout("layouts.xml", "<Layouts><Layout name=\"MainMenu\" xml=\"m.xml\"/>"
                                       "<Layout name=\"ShopMoney\" xml=\"shop.xml\"/></Layouts>");
        // The offered product and its timer start hidden, so a test can tell that a running
        // supersale is what makes them visible.
        env.writeLayout("shop.xml", "<Layout><Widget name=\"scroll_field_left\">"
                                    "<InAppWidget name=\"inapp3\" width=\"100\" height=\"100\" visible=\"0\">"
                                    "<InappTimer name=\"timer\" visible=\"0\"><Text name=\"time\"/></InappTimer>"
                                    "</InAppWidget></Widget></Layout>");
        // Only this text is defined. The box titles have none, so their labels show the key
        // itself, which the supersale test compares.
        env.writeTexts("<String name=\"MESSAGEBOX_MINP_INFO_1\">Get %s mana</String>");
    }
    void TearDown() override { AutoOffers::instance()->resetForTests(); }

    // Set-up with the doubling switches on (or the supersale ones).
    void start(bool doubling)
    {
        // The presets have to be in place before env.start(). Only inapp4 has a product with the
        // suffix _x2, so an offer that doubles another product finds nothing to sell and does not
        // start.
        env.presets = {{"inapp1", "{\"id\":\"mana200\",\"what\":\"mana200\"}"},
                       {"inapp2", "{\"id\":\"mana450\",\"what\":\"mana450\"}"},
                       {"inapp3", "{\"id\":\"mana1000\",\"what\":\"mana1000\",\"bonus\":\"mana_more\"}"},
                       {"inapp4", "{\"id\":\"mana3000\",\"what\":\"mana3000\"}"},
                       {"inapp4_x2", "{\"id\":\"mana3000_x2\",\"what\":\"x2_mana3000\"}"},
                       {"inapp_mulx2_bonuses_enabled", "1"},
                       {"auto_shop_discount_bonuses_enabled", "1"},
                       {"disable_starter_kit_inapp", "1"}};
        // Exactly one of the two switches is set, which chooses between doubling mode and
        // supersale mode.
        env.presets.emplace_back(doubling ? "auto_offers_enabled" : "auto_offers_minPrior_enabled", "1");
        env.start();
        // 1000 lies between the low-mana limit of 100 and the high one of 2500, so the balance
        // alone starts no offer until a test changes it.
        setMana(1000);
    }
    AutoOffers& offers() { return *AutoOffers::instance(); }
    void setMana(uint64_t amount)
    {
        Commodity& mana = env.good("mana");
        // Emptying the balance first makes the result exactly the given amount, whatever was there
        // before.
        mana.consume(mana.getAmount());
        mana.add(amount, false);
    }
    // Keys of the records, "key@start-end" relative to the test's clock.
    std::string records()
    {
        std::string out;
        // Times are written relative to kNow, so an offer of 600 seconds started at once reads
        // key@0-600. The expected strings list the keys in alphabetical order, which is the order
        // of this loop.
        for (const auto& [key, time] : offers().getOffers())
            out += (out.empty() ? "" : " ") + key + "@" + std::to_string(time.timeStart - BonusEnvironment::kNow) +
                   "-" + std::to_string(time.timeEnd - BonusEnvironment::kNow);
        return out;
    }
    // Boxes queued or showing.
    size_t boxes()
    {
        // A box leaves the queue when it is shown, so the one on screen is added; otherwise the
        // count would drop as frames run.
        return env.app().getDialogManager()->getQueuedCount() + (env.shownDialog() != nullptr ? 1 : 0);
    }
    std::string stateFile() { return TempDir::read(env.dir().file("documents/auto_offers.xml")); }
    std::string labelText(Widget* box, const std::string& name)
    {
        auto* label = box != nullptr ? box->findChildAs<Label>(name, true) : nullptr;
        // The marker keeps a missing box or label apart from a label whose text is empty.
        return label != nullptr ? label->getText() : "<none>";
    }

    BonusEnvironment env;
};

TEST_F(AutoOffersTest, WithTheSwitchesOffNothingRuns)
{
    // The test goes to env.start() directly instead of the fixture's start(), so neither switch is
    // set. The answers below are the neutral ones: -1 for no offer, false to let the purchase go
    // ahead, the key unchanged and 0 for no time or discount.
    env.presets = {};
    env.start();
    for (const char* key : {"inapp1", "inapp3", "inapp4"}) {
        EXPECT_EQ(offers().getInappOfferType(key), -1);
        EXPECT_FALSE(offers().onBuyRequest(key));
        EXPECT_EQ(offers().getX2ProductKey(key), key);
        EXPECT_EQ(offers().getOfferEndTime(key), 0);
    }
    // No mana and 60 opened elements would meet the low-mana condition and both element
    // conditions, so the empty records are due to the switches.
    setMana(0);
    offers().tick(60);
    EXPECT_EQ(records(), "");
    EXPECT_EQ(offers().getShopDiscount("hint1"), 0);
    EXPECT_EQ(offers().getOfferTimeLeft(), 0);
    EXPECT_FALSE(AutoOffers::doWeHaveOffers());
    EXPECT_FALSE(offers().showLowManaOfferIfActive());
    ASSERT_NE(env.app().getAutoAction(), nullptr);
    EXPECT_EQ(env.app().getAutoAction()->findAction("mana450"), nullptr);
    EXPECT_EQ(env.app().getAutoAction()->getTimeout(), 7200);
}

TEST_F(AutoOffersTest, TimerConditionsStartTheirOffers)
{
    start(true);
    struct Case {
        int32_t opened;
        uint64_t mana;
        const char* started;  // the records afterwards
        size_t boxes;         // boxes queued by this pass
    };
    // Rows build on each other: the clock stands still, so offers started by one row remain in the
    // next. The values sit on the edges: 31 elements start nothing and 32 do, 2499 mana is too
    // little and 2500 is enough, 101 is too much for the low-mana offers and 100 is not. The third
    // row starts two discounts and queues no box, and the last starts four offers with one box
    // between them.
    const Case cases[] = {
        {31, 101, "", 0},
        {32, 2499, "auto_offer_gt_32_elements@0-600", 1},
        {50, 2500, "auto_offer_gt_2500_mp@0-600 auto_offer_gt_32_elements@0-600 auto_offer_gt_50_elements@0-600", 0},
        {0, 100,
         "auto_offer_gt_2500_mp@0-600 auto_offer_gt_32_elements@0-600 auto_offer_gt_50_elements@0-600 "
         "auto_offer_lt_100_mp@0-3600 auto_offer_lt_100_mp3@0-3600 auto_offer_lt_100_mp4@0-3600 "
         "auto_offer_lt_100_mp5@0-3600",
         1},
    };
    for (const Case& c : cases) {
        setMana(c.mana);
        // Nothing closes the boxes of earlier rows, so the count before the pass is taken off to
        // get those this row added.
        const size_t before = boxes();
        offers().tick(c.opened);
        EXPECT_EQ(records(), c.started) << c.opened << " " << c.mana;
        EXPECT_EQ(boxes() - before, c.boxes) << c.opened << " " << c.mana;
    }
    // "_mp6" doubles inapp2, which has no "_x2" product: it does not start.
    EXPECT_EQ(stateFile().find("auto_offer_lt_100_mp6"), std::string::npos);
    // The file holds absolute seconds rather than the relative times of records(): 1700000000 plus
    // the period of 3600 gives 1700003600.
    EXPECT_NE(stateFile().find("<Offer id=\"auto_offer_lt_100_mp\" timeStart=\"1700000000\" timeEnd=\"1700003600\""),
              std::string::npos)
        << stateFile();
    // The deepest running discount, positive amounts ignored.
    EXPECT_EQ(offers().getShopDiscount("hint1"), -50);
    // The running pack auto_offer_gt_2500_mp adds 20 mana, and a positive amount counts as no
    // discount.
    EXPECT_EQ(offers().getShopDiscount("mana"), 0);
    EXPECT_EQ(offers().getShopDiscount(""), 0);
    // The low-mana offer doubles inapp4 and answers the main menu.
    EXPECT_EQ(offers().getInappOfferType("inapp4"), 2);
    EXPECT_EQ(offers().getInappOfferType("inapp3"), -1);
    // The product key gets its mark at the end and the pack name at the front, so the two are not
    // interchangeable.
    EXPECT_EQ(offers().getX2ProductKey("inapp4"), "inapp4_x2");
    EXPECT_EQ(offers().getX2PackName("mana3000"), "x2_mana3000");
    // Two offers double inapp4: the one for 32 elements ends after 600 seconds and the low-mana
    // one after 3600, so the shorter decides.
    EXPECT_EQ(offers().getOfferTimeLeft(), 600) << "the earliest end of the doubling offers";
    EXPECT_TRUE(AutoOffers::doWeHaveOffers());
    const size_t before = boxes();
    EXPECT_TRUE(offers().showLowManaOfferIfActive());
    EXPECT_EQ(boxes(), before + 1);

    // Running at its end, not a second later.
    env.setWallClock(BonusEnvironment::kNow + 3600);
    // The end second itself still belongs to the offer. By now the 600-second offer is over, so
    // the low-mana offer alone gives this answer.
    EXPECT_EQ(offers().getInappOfferType("inapp4"), 2);
    EXPECT_EQ(offers().getOfferTimeLeft(), 0) << "an end at now gives 0";
    env.setWallClock(BonusEnvironment::kNow + 3601);
    EXPECT_EQ(offers().getInappOfferType("inapp4"), -1);
    EXPECT_FALSE(offers().showLowManaOfferIfActive());

    // Records survive a restart of the offers.
    offers().init();
    // The clock is already one second past the end, yet the record is read back: loading keeps
    // ended offers, so it remains known that they ran.
    EXPECT_NE(records().find("auto_offer_lt_100_mp@0-3600"), std::string::npos) << records();
}

TEST_F(AutoOffersTest, ARepeatingOfferStartsAgainOnlyAfterItEnded)
{
    // This replaces the presets written by SetUp and therefore has to come before start(). The
    // short period lets a few ticks cover a whole run and its repeat.
    env.dir().write("data/auto_offers_presets.xml",
                    "<Presets><Offer id=\"auto_offer_gt_32_elements\" period=\"20\" repeat=\"1\" "
                    "bonus_type=\"inapp_mana_x2\" inapp_info_id=\"inapp4\"/></Presets>");
    start(true);
    const size_t before = boxes();
    // Ticks come at 0, 5 and so on up to 30 with the condition met throughout. At 20 the offer
    // still counts as running, so the first tick that can start it again is at 25, and the new end
    // is 25 + 20 = 45.
    for (int second = 0; second <= 30; second += 5) {
        env.setWallClock(BonusEnvironment::kNow + second);
        offers().tick(40);
    }
    // Started at 0, ended at 20, started again at 25.
    EXPECT_EQ(records(), "auto_offer_gt_32_elements@25-45");
    // One box for each start; the ticks while the offer runs add none.
    EXPECT_EQ(boxes() - before, 2u);
}

TEST_F(AutoOffersTest, GameEventsStartTheirOffers)
{
    start(true);
    struct Case {
        const char* event;
        bool consumed;
        const char* record;
    };
    // The same event is sent twice to look for two different records. An empty record means the
    // event must start nothing, though it may still be consumed, as the completion of the game is
    // in doubling mode.
    for (const Case& c : {Case{"event_artifact_creation", false, "auto_offer_create_i_artifact@0-600"},
                          Case{"event_artifact_creation", false, "auto_offer_create_gt_i_artifact@0-600"},
                          Case{"event_step_next_episode", true, "auto_offer_episode_unlock@0-600"},
                          Case{"event_game_complete", true, ""}}) {
        const std::string before = records();
        // sendNamedEvent returns whether a listener consumed the event, so false means it went on
        // to the others.
        EXPECT_EQ(sendNamedEvent(c.event), c.consumed) << c.event;
        std::string added = records();
        if (*c.record != 0)
            EXPECT_NE(added.find(c.record), std::string::npos) << c.event << ": " << added;
        else
            EXPECT_EQ(added, before) << c.event;
    }
    // In supersale mode the game's completion goes on to other listeners.
    env.config().setBool("auto_offers_enabled", false);
    // The switches are changed in the running configuration without a new start, so the mode has
    // to be looked up when the event arrives.
    env.config().setBool("auto_offers_minPrior_enabled", true);
    EXPECT_FALSE(sendNamedEvent("event_game_complete"));
}

TEST_F(AutoOffersTest, TheX2BoxShowsBothAmountsAndLeadsToTheBank)
{
    start(true);
    setMana(50);
    offers().tick(0);
    // tick() merely queues the box; it takes some frames before the dialog manager shows it.
    env.frames(3);
    auto* box = dynamic_cast<MessageBoxX2*>(env.shownDialog());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getProductKey(), "inapp4");
    // Both numbers come from the packs: mana3000 gives 3000 and x2_mana3000 gives 6000. The bonus
    // is the gain over the old amount, (6000 - 3000) / 3000, hence 100%.
    EXPECT_EQ(labelText(box, "old_price"), "3000");
    EXPECT_EQ(labelText(box, "new_price"), "6000");
    EXPECT_EQ(labelText(box, "new_price_shadow"), "6000");
    EXPECT_EQ(labelText(box, "sale"), "Bonus 100%");
    struct Case {
        const char* button;
        const char* screen;
    };
    for (const Case& c : {Case{"close", "MainMenu"}, Case{"buy_more", "ShopMoney"}}) {
        // The first pass uses the box already open. The second has to go back to the main menu and
        // ask for the box again, which works because the offer is still running.
        if (c.button != std::string("close")) {
            env.changeScreen("MainMenu");
            offers().showLowManaOfferIfActive();
            env.frames(3);
            box = dynamic_cast<MessageBoxX2*>(env.shownDialog());
            ASSERT_NE(box, nullptr);
        }
        env.click(box, c.button);
        // Enough frames for the box to close and a change of screen to finish before the result is
        // read.
        env.frames(30);
        EXPECT_EQ(env.shownDialog(), nullptr) << c.button;
        Layout* screen = env.app().getCurrentLayout();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->getLayoutName(), c.screen) << c.button;
    }
}

TEST_F(AutoOffersTest, ASupersaleTakesThePlaceOfThePurchaseUntilItsBoxIsClosedTwice)
{
    start(false);
    ASSERT_TRUE(offers().isSupersaleMode());
    EventLog clicks({"event_inapp_click"});
    // True tells the caller that the supersale has taken over and the purchase of inapp2 must not
    // go on.
    EXPECT_TRUE(offers().onBuyRequest("inapp2"));
    // The record is kept under the product offered, inapp3, and not under inapp2, which was asked
    // for; the end time is looked up by the same key.
    EXPECT_EQ(records(), "inapp3@0-600");
    EXPECT_EQ(offers().getOfferEndTime("inapp3"), BonusEnvironment::kNow + 600);
    EXPECT_EQ(offers().getOfferTimeLeft(), 600);
    env.frames(3);
    auto* box = dynamic_cast<MessageBoxMinP*>(env.shownDialog());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(labelText(box, "mana_old"), "450");
    // The new amount includes the product's bonus pack: 1000 from mana1000 plus 100 from
    // mana_more. The old one is the 450 of the product first asked for.
    EXPECT_EQ(labelText(box, "mana_new"), "1100");
    EXPECT_EQ(labelText(box, "text_info"), "Get 1100 mana");
    EXPECT_EQ(labelText(box, "text_name"), "MESSAGEBOX_MINP_NAME_1");
    EXPECT_TRUE(box->findChild("bluetape", true)->isVisible());
    EXPECT_FALSE(box->findChild("redtape", true)->isVisible());

    // The first stage cannot be closed.
    env.click(box, "close");
    box->onBack();
    env.click(box, "area_update_button");
    // Even with the offer's time over, the timer must not close the first stage or move it to the
    // second.
    env.setWallClock(BonusEnvironment::kNow + 601);
    box->onTimer(JTime());
    env.frames(10);
    EXPECT_EQ(env.shownDialog(), box);
    EXPECT_FALSE(box->isSecondStage());
    EXPECT_NE(labelText(box, "time").find('0'), std::string::npos) << labelText(box, "time");
    // The clock goes back inside the offer's time so that what follows is caused by the buttons
    // and not by an ended offer.
    env.setWallClock(BonusEnvironment::kNow + 100);

    // The first close button turns it red, the second closes it; nothing is bought.
    env.click(box, "close_button");
    EXPECT_TRUE(box->isSecondStage());
    EXPECT_TRUE(box->findChild("redtape", true)->isVisible());
    EXPECT_EQ(labelText(box, "text_name"), "MESSAGEBOX_MINP_NAME_2");
    env.frames(10);
    EXPECT_EQ(env.shownDialog(), box);
    env.click(box, "close_button");
    env.frames(30);
    EXPECT_EQ(env.shownDialog(), nullptr);
    // The log was opened before the request, so it covers both stages: closing the box does not
    // fall back to the purchase that was held up.
    EXPECT_TRUE(clicks.lines.empty());

    // Without "repeat" the next request goes ahead.
    EXPECT_FALSE(offers().onBuyRequest("inapp2"));
    // With it, the offer starts again; "ok_button" buys the offered product once the box is gone.
    EXPECT_TRUE(offers().onBuyRequest("inapp1"));
    // Both requests lead to inapp3, so the new run overwrites the old record: it starts at 100 and
    // ends 600 seconds later.
    EXPECT_EQ(records(), "inapp3@100-700");
    env.frames(3);
    box = dynamic_cast<MessageBoxMinP*>(env.shownDialog());
    ASSERT_NE(box, nullptr);
    env.click(box, "ok_button");
    // The purchase waits until the box has gone. An event sent at the press itself would already
    // be in the log here.
    EXPECT_TRUE(clicks.lines.empty());
    env.frames(30);
    EXPECT_EQ(env.shownDialog(), nullptr);
    // The event carries the product's id, mana1000, and not the key inapp3 used by the records.
    EXPECT_EQ(clicks.take(), std::vector<std::string>{"event_inapp_click object mana1000"});
}

TEST_F(AutoOffersTest, TheBankShowsTheOfferedProductWhileItsSupersaleRuns)
{
    start(false);
    // The bank has to be the current screen before the request, as the test expects the request
    // itself to update its widgets.
    env.changeScreen("ShopMoney");
    Widget* screen = env.app().getCurrentLayout();
    ASSERT_NE(screen, nullptr);
    Widget* offered = screen->findChild("inapp3", true);
    ASSERT_NE(offered, nullptr);
    EXPECT_FALSE(offered->isVisible());
    EventLog refreshes({"e_update_inapp_widget"});
    EXPECT_TRUE(offers().onBuyRequest("inapp2"));
    // No frame or tick lies between, so the request shows the widget directly and sets its timer
    // to the end of the offer.
    EXPECT_TRUE(offered->isVisible());
    auto* timer = offered->findChildAs<InappTimer>("timer", true);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->getEndTime(), BonusEnvironment::kNow + 600);
    EXPECT_TRUE(timer->isVisible());
    EXPECT_EQ(refreshes.take().size(), 1u);
    // The timer's shop pass hides it once the offer has ended.
    offers().tick(0);
    EXPECT_TRUE(offered->isVisible());
    env.setWallClock(BonusEnvironment::kNow + 601);
    offers().tick(0);
    EXPECT_FALSE(offered->isVisible());
    // The request also put up a supersale box, which this test never uses, so it is closed before
    // the fixture is taken down.
    env.app().getDialogManager()->closeAll(true);
}

} // namespace
