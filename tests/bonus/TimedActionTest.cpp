// Timed actions: which product a purchase gives an action, its "_auto" pack,
// its file, its end on the frame clock, and the time left of in-app bonuses.
#include "shop/InAppTestSupport.h"

#include "bonus/AutoAction.h"
#include "bonus/AutoOffers.h"
#include "shop/InAppProduct.h"

#include <gtest/gtest.h>

namespace {

using inapptest::StoreTest;

// mana200, mana450 and mana1000 (inapp1 to inapp3) priced in the store, with
// packs under their store ids; the unlimited product and the kit too.
const char* const kActionCatalogue =
    "<TestStore>"
    "<Product key=\"mana200\" title=\"200\"><Price>$1.99</Price></Product>"
    "<Product key=\"mana450\" title=\"450\"><Price>$3.99</Price></Product>"
    "<Product key=\"mana1000\" title=\"1000\"><Price>$4.99</Price></Product>"
    "<Product key=\"mana_unlimited\" title=\"Unlimited\" consumable=\"0\"><Price>$29.99</Price></Product>"
    "<Product key=\"inappStarterKit\" title=\"Kit\"><Price>$1.99</Price></Product>"
    "</TestStore>";

// Counts "e_update_inapp_widget".
struct WidgetRefreshes : EventListener {
    WidgetRefreshes() { subscribe("e_update_inapp_widget"); }
    bool onEvent(const Event& event) override
    {
        lines.push_back(event.name);
        return false;
    }
    std::vector<std::string> lines;
};

class TimedActionTest : public StoreTest {
protected:
    void SetUp() override
    {
        catalogue = kActionCatalogue;
        StoreTest::SetUp();
        loadGoods("<Commodity name=\"mana\"/>"
                  "<BonusPack name=\"mana200\"><Commodity name=\"mana\" amount=\"200\"/></BonusPack>"
                  "<BonusPack name=\"mana450\"><Commodity name=\"mana\" amount=\"450\"/></BonusPack>"
                  "<BonusPack name=\"mana1000\"><Commodity name=\"mana\" amount=\"1000\"/></BonusPack>"
                  "<BonusPack name=\"mana3000\"><Commodity name=\"mana\" amount=\"3000\"/></BonusPack>"
                  "<BonusPack name=\"mana10000\"><Commodity name=\"mana\" amount=\"1\"/></BonusPack>");
        config().setBool("auto_action_enable", true);
        app.createAutoAction();
    }
    AutoAction& actions() { return *app.getAutoAction(); }
    // A new timed-action object over an empty file.
    void freshActions()
    {
        config().setBool("auto_action_enable", false);
        app.createAutoAction();
        config().setBool("auto_action_enable", true);
        app.createAutoAction();
    }
    // Both clocks at the second.
    void setClock(int64_t seconds)
    {
        HostClock::setVirtualTime(static_cast<uint64_t>(seconds) * 1000000ULL);
        app.setCurrentTime(seconds);
    }
    std::string stateFile() { return TempDir::read(documents.file("auto_action.xml")); }
    int64_t autoMana(const std::string& storeId)
    {
        CommodityManager::PackPtr pack = registry().getBonusPack(storeId + "_auto");
        return pack != nullptr ? pack->getAmount("mana") : -1;
    }
    // The store ids having an action, in order.
    std::string actionIds()
    {
        std::string ids;
        for (const auto& action : actions().getActions())
            ids += (ids.empty() ? "" : ",") + action->id;
        return ids;
    }
};

TEST_F(TimedActionTest, ThePurchaseRulePicksTheNextPricedManaProduct)
{
    struct Case {
        std::vector<std::string> bought;  // in order, each on the actions of the earlier ones
        const char* actions;              // the store ids with an action afterwards
        const char* info;                 // "auto_action_info"; "" for the rule
    };
    const Case cases[] = {
        {{"mana200"}, "mana450", ""},
        {{"mana1000"}, "", ""},
        {{"mana200", "mana450"}, "mana450,mana1000", ""},
        {{"mana200", "mana200"}, "mana450", ""},  // the search stops at the running action
        {{"inappStarterKit"}, "mana200", ""},
        {{"nothing_sold"}, "", ""},
        {{"mana200"}, "", "{\"mana450\":\"mana1000\"}"},
        {{"mana450"}, "mana1000", "{\"mana450\":\"mana1000\"}"},
    };
    for (const Case& c : cases) {
        config().setString("auto_action_info", c.info);
        freshActions();
        for (const std::string& id : c.bought)
            actions().onPurchase(id);
        EXPECT_EQ(actionIds(), c.actions) << c.bought.back() << " info " << c.info;
    }
    // An "unlimited" product between two mana products is passed over.
    config().setString("auto_action_info", "");
    config().setString("inapp2", "{\"id\":\"mana_unlimited\",\"what\":\"mana_unlimited\"}");
    restart();
    freshActions();
    actions().onPurchase("mana200");
    EXPECT_EQ(actionIds(), "mana1000");
}

TEST_F(TimedActionTest, APurchaseGivesTheNextProductAnAutoPackUntilItsEnd)
{
    WidgetRefreshes widgetEvents;
    outcomes("* approve\n");
    const int64_t start = HostClock::wallSeconds();
    ASSERT_TRUE(manager().buy("mana200"));
    ASSERT_TRUE(stepUntil([this] { return actions().findAction("mana450") != nullptr; }));
    const AutoAction::ActionData* action = actions().findAction("mana450");
    EXPECT_EQ(action->infoId, "inapp2");
    const int64_t begun = action->startTime;
    EXPECT_GE(begun, start);
    EXPECT_NE(stateFile().find("<Action id=\"mana450\" infoID=\"inapp2\">"), std::string::npos) << stateFile();
    EXPECT_NE(stateFile().find("<StartTime>" + std::to_string(begun) + "</StartTime>"), std::string::npos);
    EXPECT_EQ(autoMana("mana450"), 90);
    int64_t end = 0;
    ASSERT_NE(manager().getProduct("inapp2")->getBonus(&end), nullptr);
    EXPECT_EQ(end, begun + 7200);
    EXPECT_EQ(widgetEvents.lines.size(), 1u);

    // The last second of the action, then the first after it.
    setClock(begun + 7200);
    actions().update(JTime::fromMilliseconds(20));
    EXPECT_EQ(actionIds(), "mana450");
    EXPECT_EQ(getInappBonusTimeLeft(), 0) << "an end at now is over for the status bar";
    setClock(begun + 7201);
    actions().update(JTime::fromMilliseconds(20));
    EXPECT_EQ(actionIds(), "");
    EXPECT_EQ(autoMana("mana450"), -1);
    EXPECT_EQ(stateFile().find("<Action "), std::string::npos) << stateFile();
    EXPECT_EQ(widgetEvents.lines.size(), 2u);
    EXPECT_EQ(manager().getProduct("inapp2")->getBonus(), nullptr);
}

TEST_F(TimedActionTest, BuyingTheActionsProductPaysItsAutoPackInTheSameBox)
{
    outcomes("* approve\n");
    ASSERT_TRUE(manager().buy("mana200"));
    ASSERT_TRUE(stepUntil([this] { return actions().findAction("mana450") != nullptr; }));
    const uint64_t before = good("mana").getPaid();
    services.boxes.clear();
    ASSERT_TRUE(manager().buy("mana450"));
    ASSERT_TRUE(stepUntil([&] { return good("mana").getPaid() != before; }));
    EXPECT_EQ(good("mana").getPaid() - before, 540u) << "450 and the advertised 90";
    EXPECT_EQ(services.boxes.size(), 1u);
}

TEST_F(TimedActionTest, ARestartKeepsRunningActionsOnly)
{
    actions().onPurchase("mana200");
    const int64_t begun = actions().findAction("mana450")->startTime;
    struct Case {
        int64_t at;
        const char* kept;
        int64_t mana;
    };
    for (const Case& c : {Case{begun + 7000, "mana450", 90}, Case{begun + 7300, "", -1}}) {
        setClock(c.at);
        app.createAutoAction();  // saves the old one, reads the file again
        EXPECT_EQ(actionIds(), c.kept) << c.at - begun;
        EXPECT_EQ(autoMana("mana450"), c.mana) << c.at - begun;
    }
    // Switched off: nothing is read.
    setClock(begun);
    documents.write("auto_action.xml", "<Actions><Action id=\"mana450\" infoID=\"inapp2\"><StartTime>" +
                                           std::to_string(begun) + "</StartTime><Bonus>{\"name\":\"mana450_auto\"}"
                                                                   "</Bonus></Action></Actions>");
    config().setBool("auto_action_enable", false);
    app.createAutoAction();
    EXPECT_EQ(actionIds(), "");
    actions().onPurchase("mana200");
    EXPECT_EQ(actionIds(), "");
}

// The kept pack reads back from the file as it was kept, spaces in a row too.
TEST_F(TimedActionTest, TheKeptPackReadsBackAsItWasKept)
{
    actions().onPurchase("mana200");
    ASSERT_EQ(actionIds(), "mana450");
    const std::string bonus = R"({ "name" : "mana450_auto", "header" : "Two  spaces ", "items" : [] })";
    actions().getActions().front()->bonus = bonus;
    app.createAutoAction();  // saves the old one, reads the file again
    ASSERT_EQ(actionIds(), "mana450");
    EXPECT_EQ(actions().getActions().front()->bonus, bonus) << stateFile();
    CommodityManager::PackPtr pack = registry().getBonusPack("mana450_auto");
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->header, "Two  spaces ");
}

TEST_F(TimedActionTest, TheAutoPackIsAFifthOfTheUsualAmount)
{
    struct Case {
        const char* bought;
        const char* target;
        const char* key;
        int64_t mana;
    };
    for (const Case& c : {Case{"mana200", "mana3000", "inapp4", 600}, Case{"mana450", "mana10000", "inapp5", 0}}) {
        config().setString("auto_action_info", std::string("{\"") + c.bought + "\":\"" + c.target + "\"}");
        freshActions();
        actions().onPurchase(c.bought);
        ASSERT_NE(actions().findAction(c.target), nullptr) << c.target;
        EXPECT_EQ(actions().findAction(c.target)->infoId, c.key);
        EXPECT_EQ(autoMana(c.target), c.mana) << c.target;
    }
    // A target without a pack of its own gets no action.
    config().setString("auto_action_info", "{\"mana200\":\"mana30000\"}");
    freshActions();
    actions().onPurchase("mana200");
    EXPECT_EQ(actions().findAction("mana30000"), nullptr);
}

TEST_F(TimedActionTest, BonusTimeLeftSkipsEndsThatHavePassed)
{
    const int64_t now = HostClock::wallSeconds();
    config().setString("auto_action_info", "{\"mana200\":\"mana450\"}");
    freshActions();
    // Nothing runs and the sale end lies in the past.
    EXPECT_EQ(getInappBonusTimeLeft(), 0);
    EXPECT_FALSE(AutoOffers::doWeHaveOffers());
    // An expired "bonusEndTime" on one product, an action ending in 100 s on another.
    registry().addBonusPackFromJson("{\"name\":\"extra\",\"items\":[{\"name\":\"mana\",\"amount\":5}]}");
    config().setString("inapp1",
                       "{\"id\":\"mana200\",\"what\":\"mana200\",\"bonus\":\"extra\",\"bonusEndTime\":\"" +
                           std::to_string(now - 50) + "\"}");
    restart();
    setClock(now);
    actions().onPurchase("mana200");
    setClock(now + 7100);
    EXPECT_EQ(getInappBonusTimeLeft(), 100);
    EXPECT_TRUE(AutoOffers::doWeHaveOffers());
    // Without any running bonus a sale end ahead counts.
    setClock(now + 7300);
    actions().update(JTime::fromMilliseconds(20));
    config().setInt("social_net_action_ends_at_time", now + 7400);
    EXPECT_EQ(getInappBonusTimeLeft(), 100);
}

} // namespace
