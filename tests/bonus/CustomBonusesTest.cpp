// The subscription bonus against the services stub (what completes it and
// what leaves it to be asked again) and the installed-game bonus over a list
// of install promotions.
#include "BonusTestSupport.h"

#include "ads/InstallGamePromo.h"
#include "ads/PromoManager.h"
#include "bonus/BonusHandlerInstalledGame.h"
#include "bonus/BonusHandlerSubscribe.h"
#include "bonus/ShopBonusMessageBox.h"
#include "core/ConfigKeys.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/Json.h"
#include "support/HttpServerTest.h"
#include "support/MainThreadPump.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace bonustest;

namespace {

// The result starts at 99, a value the handlers in these tests do not answer with, so a changed
// result shows that the callback has run.
struct Answer {
    std::string key;
    int result = 99;
    std::string text;
};

const std::string kSubscribeEntry = "{\"class\":\"bonus_subscribe\",\"type\":\"custom\",\"id\":\"like_pack\"}";

class SubscriptionTest : public ServicesStubTest {
protected:
    void SetUp() override
    {
        // The base starts the stub server, whose address the next line needs.
        ServicesStubTest::SetUp();
        ::setenv("ZEMBLE_ORIN_SERVER_URL", server_->url("").c_str(), 1);
        env.writeLayout(ShopBonusMessageBox::kDefaultLayoutFile, "<Dialog name=\"b\"/>");
        env.start();
        env.config().setString("shop_bonus_3", kSubscribeEntry);
    }
    // The environment variable belongs to the whole process, so it is removed again to keep later
    // tests away from this server.
    void TearDown() override { ::unsetenv("ZEMBLE_ORIN_SERVER_URL"); }

    // One check of a fresh handler with the server answering `answer`.
    Answer check(const std::string& answer)
    {
        // The answer is pasted into the JSON as it stands. A quoted text such as "0" becomes the
        // reply itself, with status 200, while the bare number 500 makes the request fail with
        // that status.
        server_->post("/control", "{\"check_email\": " + answer + "}");
        BonusHandlerSubscribe handler;
        Json entry(kSubscribeEntry);
        handler.load(entry);
        Answer got;
        handler.check("shop_bonus_3", [&got](const std::string& key, int result, const std::string& text,
                                              BonusHandler*) { got = Answer{key, result, text}; });
        // The reply arrives through the main thread, so it has to be pumped. The handler and got
        // are locals that the callback relies on, so the function must wait here until the answer
        // is in.
        EXPECT_TRUE(pumpMainThreadUntil([&got] { return got.result != 99; })) << answer;
        return got;
    }
    std::string state() { return env.config().getString("shop_bonus_3_state"); }

    BonusEnvironment env;
};

TEST_F(SubscriptionTest, TheTapSendsTheMailAndOnlyAPositiveAnswerCompletes)
{
    BonusHandlerSubscribe handler;
    Json entry(kSubscribeEntry);
    handler.load(entry);
    ASSERT_NE(handler.getBonusPack(false), nullptr);
    EXPECT_EQ(handler.getBonusPack(false)->stat, "subscribe");
    handler.onAction("shop_bonus_3");
    EXPECT_EQ(state(), "check");
    // The device identifier contains a space, a slash and a plus sign, characters that would
    // change meaning in a URL if they were sent unencoded.
    EXPECT_EQ(env.device().mails,
              (std::vector<std::string>{env.config().getString(cfgkey::offer_subscribe_email) + "|Subscribe|{device 1/+}"}));

    const struct {
        const char* answer;
        int result;
        const char* text;
        const char* state;
        bool subscribed;
    } cases[] = {
        {"\"0\"", 1, "200", "check", false},
        {"500", 1, "500", "check", false},
        {"\"1\"", 0, "", "completed", true},
        {"\"1\"", -1, "greed is very bad", "completed", true},
    };
    // The order counts, because state carries over from case to case. The first two answers leave
    // the bonus in "check", the third completes it and sets offer_subscribe, and the fourth gets
    // the same positive reply but meets a player already subscribed, hence -1.
    for (const auto& c : cases) {
        Answer got = check(c.answer);
        EXPECT_EQ(got.key, "shop_bonus_3");
        EXPECT_EQ(got.result, c.result) << c.answer;
        EXPECT_EQ(got.text, c.text) << c.answer;
        EXPECT_EQ(state(), c.state) << c.answer;
        EXPECT_EQ(env.config().getBool(cfgkey::offer_subscribe), c.subscribed) << c.answer;
    }
    // The identifier travels URL-encoded, to the script only.
    EXPECT_NE(server_->log().find("GET /zembleorin/stats.php"), std::string::npos);
}

// Here the checker runs the handler itself. State 1 puts the bonus in "check", startListening()
// loads it, and the forced event asks it without waiting for a later second.
TEST_F(SubscriptionTest, TheCheckerGrantsThePackOnceAndNothingWithoutAServer)
{
    server_->post("/control", "{\"check_email\": \"1\"}");
    uint64_t mana = env.good("mana").getAmount();
    env.checker()->setBonusState("shop_bonus_3", 1, false);
    env.checker()->startListening();
    sendNamedEvent(kEventForceCheckBonus, EventValue(), EventValue("bonus_subscribe"));
    ASSERT_TRUE(pumpMainThreadUntil([this] { return state() == "completed"; }));
    EXPECT_EQ(env.good("mana").getAmount(), mana + 30);

    ::unsetenv("ZEMBLE_ORIN_SERVER_URL");
    BonusHandlerSubscribe handler;
    Json entry(kSubscribeEntry);
    handler.load(entry);
    Answer got;
    handler.check("shop_bonus_3", [&got](const std::string& key, int result, const std::string& text,
                                          BonusHandler*) { got = Answer{key, result, text}; });
    // No pumping this time: without a server address the handler answers before check() returns,
    // with "not earned", and the mana stays as it was.
    EXPECT_EQ(got.result, 1);
    EXPECT_EQ(env.good("mana").getAmount(), mana + 30);
}

// Builds one promotion from its id. Other strings in the tests depend on this pattern: id "1"
// gives "scheme1" for the installed schemes, "icon_1.png" for the icon file, and config keys
// ending in "ios_1_free".
PromoSlotItem promo(const std::string& id, int reward, const std::string& name)
{
    PromoSlotItem item;
    item.platform = "ios";
    item.store = "appstore";
    item.gameType = "free";
    item.gameId = id;
    item.link = "https://example.test/" + id;
    item.gamePlatformId = "scheme" + id;
    item.gameManaReward = reward;
    item.hasManaReward = true;
    item.gameName = name;
    item.shopIcon = "icon_" + id + ".png";
    return item;
}

class InstalledGameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.writeLayout(ShopBonusMessageBox::kDefaultLayoutFile, "<Dialog name=\"b\"/>");
        env.start();
        InstallGamePromo::instance().setItems({promo("1", 100, "First Game"), promo("2", 50, "Second Game")});
        env.dir().write("documents/icon_1.png", "x");
        env.dir().write("documents/icon_2.png", "x");
    }
    void TearDown() override
    {
        // The offered game is remembered outside the tests. Searching again over an empty list
        // clears it, so it cannot refer to a promotion that has been removed.
        InstallGamePromo::instance().setItems({});
        findOfferedGame();
    }
    // The handler answers within the call, so got is complete on return and nothing needs to be
    // pumped.
    Answer check(BonusHandlerInstalledGame& handler)
    {
        Answer got;
        handler.check("shop_bonus_0", [&got](const std::string& key, int result, const std::string& text,
                                              BonusHandler*) { got = Answer{key, result, text}; });
        return got;
    }

    BonusEnvironment env;
};

// A game counts as earned when the player was sent to it and its scheme is now installed. Both
// conditions hold for the two promotions only at the second check, which pays 100 + 50 = 150 mana
// in one pack under the name of the later one.
TEST_F(InstalledGameTest, TwoInstalledGamesPayTheirSumOnceUnderTheLaterName)
{
    findOfferedGame();
    ASSERT_NE(BonusHandlerInstalledGame::offeredGame(), nullptr);
    BonusHandlerInstalledGame handler;
    EXPECT_EQ(PromoManager::instance().getHolds(), 1);
    Json entry(env.config().getString("shop_bonus_0"));
    handler.load(entry);
    EXPECT_TRUE(handler.isAvailable());
    EXPECT_EQ(handler.getBonusPack(false)->getAmount("mana"), 100);
    EXPECT_EQ(handler.getDescription(), "First Game");

    handler.onAction("shop_bonus_0");
    EXPECT_EQ(env.config().getString("shop_bonus_0_state"), "check");
    EXPECT_EQ(env.device().links, (std::vector<std::string>{"https://example.test/1"}));
    // Marks the second game as sent to, as the tap above did for the first.
    env.config().setBool("need_install_dappstore_ios_2_free", true);

    // Sent to both, nothing installed yet: not earned.
    EXPECT_EQ(check(handler).result, 1);
    // "scheme3" belongs to no promotion and adds nothing to the sum.
    env.device().installedSchemes = {"scheme1", "scheme2", "scheme3"};
    EventLog updates({kEventShopBonusUpdateButtons});
    Answer got = check(handler);
    EXPECT_EQ(got.result, 0);
    EXPECT_EQ(handler.getBonusPack(false)->getAmount("mana"), 150);
    EXPECT_EQ(handler.getBonusPack(false)->header, "Second Game");
    EXPECT_TRUE(env.config().getBool("installed_dappstore_ios_1_free"));
    EXPECT_TRUE(env.config().getBool("installed_dappstore_ios_2_free"));
    // Unlike the other bonuses, this one goes back to an empty state with no last use instead of
    // "completed", so the same slot can offer another game. What prevents a second payment is the
    // installed flag of each game.
    EXPECT_EQ(env.config().getString("shop_bonus_0_state"), "");
    EXPECT_EQ(env.config().getUInt("shop_bonus_0_last_use"), 0u);
    EXPECT_EQ(updates.count(kEventShopBonusUpdateButtons), 1u);

    // Every promotion rewarded: nothing more, and no game to offer.
    EXPECT_EQ(check(handler).result, 1);
    EXPECT_EQ(BonusHandlerInstalledGame::offeredGame(), nullptr);
    BonusHandlerInstalledGame later;
    later.load(entry);
    EXPECT_FALSE(later.isAvailable());
    EXPECT_EQ(later.getDescription(), "");
    EXPECT_EQ(later.getIcon(), "");
}

// Game 1 is installed but the player was never sent to it, so it earns nothing and gets no
// installed flag. The check answers 1 because game 2, the one on offer, is not installed.
TEST_F(InstalledGameTest, AGameInstalledWithoutTheBonusIsNotRewarded)
{
    env.device().installedSchemes = {"scheme1"};
    findOfferedGame();
    // The installed game is skipped: the second is offered.
    ASSERT_NE(BonusHandlerInstalledGame::offeredGame(), nullptr);
    EXPECT_EQ(BonusHandlerInstalledGame::offeredGame()->gameId, "2");
    BonusHandlerInstalledGame handler;
    EXPECT_EQ(check(handler).result, 1);
    EXPECT_FALSE(env.config().getBool("installed_dappstore_ios_1_free"));
}

} // namespace
