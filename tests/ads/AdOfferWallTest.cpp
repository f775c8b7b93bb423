// The offer walls: credit redeemed on the device or confirmed by the game's
// server, kept in the reward records, and turned into a mana pack once by the
// bonus handlers.
#include "AdTestSupport.h"

#include "ads/AdManaCost.h"
#include "ads/IOSNativeX.h"
#include "ads/IOSNativeXBonusHandler.h"
#include "ads/IOSSupersonic.h"
#include "ads/IOSSupersonicBonusHandler.h"
#include "bonus/BonusPack.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/Json.h"
#include "resources/ofxHttpResponse.h"

#include <cstdlib>
#include <limits>
#include <vector>

using namespace adtest;

namespace {

class AdOfferWallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.manager();
        sendNamedEvent(kEventConfigFileUpdate);
        ASSERT_NE(env.nativex, nullptr);
        ASSERT_NE(env.supersonic, nullptr);
    }
    IOSNativeX& nativex() { return *dynamic_cast<IOSNativeX*>(env.manager().getAdvertiser("nativex")); }
    IOSSupersonic& supersonic() { return *dynamic_cast<IOSSupersonic*>(env.manager().getAdvertiser("supersonic")); }
    std::string record(const std::string& key) { return env.config().getString(key); }
    // The handler's check: its result, and the pack's mana when it grants.
    static std::pair<int, int64_t> check(BonusHandler& handler)
    {
        int answer = -1;
        handler.check("shop_bonus_1", [&](const std::string&, int result, const std::string&, BonusHandler*) {
            answer = result;
        });
        BonusPack* pack = handler.getBonusPack(false);
        return {answer, answer == 0 && pack != nullptr ? pack->items.front().amount : 0};
    }

    AdEnvironment env;
    EventLog events{{kEventForceCheckBonus, kEventAdManaCost, kEventShopBonusUpdateButtons}};
};

TEST_F(AdOfferWallTest, DeviceCreditBecomesOnePackAfterTheWallCloses)
{
    // Started with the bundle's id and the player's id; the connection opens later.
    EXPECT_EQ(env.nativex->calls.front().rfind("start 1 ", 0), 0u);
    EXPECT_FALSE(nativex().isOfferWallAvailable());
    env.nativex->delegate->connectionOpened();
    EXPECT_TRUE(nativex().isOfferWallAvailable());

    Json data("{\"text\": \"OFFER_TEXT\"}");
    IOSNativeXBonusHandler handler;
    handler.load(data);
    EXPECT_TRUE(handler.isAvailable());
    EXPECT_EQ(check(handler), std::make_pair(1, int64_t{0}));

    handler.onAction("shop_bonus_1");
    EXPECT_EQ(env.nativex->calls.back(), "show 9");
    bool active = false;
    EXPECT_EQ(nativex().pendingReward(active), 0);
    EXPECT_TRUE(active);
    // Credit while the visit is open answers 1.
    nativex().getRewarder().setTemp(40);
    nativex().getRewarder().save();
    EXPECT_EQ(check(handler).first, 1);
    nativex().getRewarder().setTemp(0);
    nativex().getRewarder().save();

    events.take();
    env.nativex->delegate->wallWillClose();
    EXPECT_EQ(env.nativex->calls.back(), "redeem");
    env.nativex->delegate->currencyRedeemed({25, 15}, {});
    EXPECT_EQ(record("social_net_ad_nativex"), "{ \"active\" : false, \"amount\" : 0, \"temp\" : 40 }");
    EXPECT_EQ(events.take(), (std::vector<std::string>{"event_force_check_bonus bonus_nativex",
                                                       "event_ad_mana_cost -"}));
    EXPECT_EQ(env.trace("ad").back(), "reward nativex 40");

    EXPECT_EQ(check(handler), std::make_pair(0, int64_t{40}));
    EXPECT_EQ(record("social_net_ad_nativex"), "{ \"active\" : false, \"amount\" : 40, \"temp\" : 0 }");
    EXPECT_EQ(check(handler).first, 1);

    // Empty or zero redemptions change nothing.
    env.nativex->delegate->currencyRedeemed({}, {});
    env.nativex->delegate->currencyRedeemed({0, 0}, {});
    EXPECT_TRUE(events.take().empty());
}

TEST_F(AdOfferWallTest, CreditsNeverWrap)
{
    env.nativex->delegate->connectionOpened();
    const int32_t max = std::numeric_limits<int32_t>::max();
    env.nativex->delegate->currencyRedeemed({max, 5}, {});
    env.nativex->delegate->currencyRedeemed({int64_t{1} << 40}, {});
    bool active = true;
    EXPECT_EQ(nativex().pendingReward(active), max);
    nativex().consumeReward();
    env.nativex->delegate->currencyRedeemed({9}, {});
    nativex().consumeReward();
    EXPECT_EQ(nativex().getRewarder().getAmount(), max);
    EXPECT_EQ(nativex().getRewarder().getTemp(), 0);
}

// A redemption whose balances are not all credits (a balance of 0 or below,
// or past the balance limit) is refused whole: nothing is added, nothing taken.
TEST_F(AdOfferWallTest, ARedemptionWithABalanceThatIsNoCreditIsRefusedWhole)
{
    env.nativex->delegate->connectionOpened();
    const std::vector<std::vector<int64_t>> refused = {
        {25, -10}, {-500}, {0, 5}, {int64_t{1} << 31}, {5, int64_t{1} << 40}, {std::numeric_limits<int64_t>::min()}};
    events.take();
    for (const std::vector<int64_t>& balances : refused) {
        env.nativex->delegate->currencyRedeemed(balances, {});
        bool active = true;
        EXPECT_EQ(nativex().pendingReward(active), 0) << balances.front();
    }
    EXPECT_TRUE(events.take().empty());
    env.nativex->delegate->currencyRedeemed({25, 15}, {});
    bool active = true;
    EXPECT_EQ(nativex().pendingReward(active), 40);
}

// A redemption with a receipt pays only what passes the largest receipt the
// record has paid on the same ledger, keeps that receipt with the credit, and
// confirms it to the wall only once the configuration holding both is written.
// A ledger that started again counts its receipts from 0.
TEST_F(AdOfferWallTest, AReceiptIsPaidOnceAndConfirmedOnceItsCreditIsWritten)
{
    env.config().setUserFileProvider([this](Device*) { return env.dir().file("config.txt"); });
    env.nativex->delegate->connectionOpened();
    env.nativex->calls.clear();
    struct Step {
        const char* ledger;
        std::vector<int64_t> balances;
        uint64_t receipt;
        bool writes;
        int64_t credit;      // added to the pending credit
        const char* confirm; // the client's call, "" for none
    };
    const Step steps[] = {
        {"", {40}, 40, false, 40, ""},         // the configuration cannot be written: not confirmed
        {"", {40}, 40, false, 0, ""},          // the same report again pays nothing
        {"", {40}, 40, true, 0, "confirm 40"}, // ... and is confirmed once the value is written
        {"", {25}, 65, true, 25, "confirm 65"},
        {"", {35}, 75, true, 10, "confirm 75"}, // reported before 25 of it were confirmed: only the rest
        {"", {30}, 60, true, 0, "confirm 60"},  // an older receipt pays nothing
        // A ledger that started again: its receipts are its own.
        {"B-1", {25}, 25, true, 25, "confirm B-1@25"},
        {"B-1", {25}, 25, true, 0, "confirm B-1@25"},
        {"", {5}, 80, true, 5, "confirm 80"},
        {"C", {30}, 30, false, 30, ""},
        {"B-1", {10}, 35, true, 10, "confirm B-1@35"},
        {"C", {30}, 30, true, 0, "confirm C@30"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.ledger) + "@" + std::to_string(step.receipt));
        env.device().failWrites = !step.writes;
        const int32_t before = nativex().getRewarder().getTemp();
        env.nativex->delegate->currencyRedeemed(step.balances, {step.ledger, step.receipt});
        nativex().getRewarder().load();
        EXPECT_EQ(nativex().getRewarder().getTemp() - before, step.credit);
        EXPECT_EQ(env.nativex->calls, step.confirm[0] != '\0' ? std::vector<std::string>{step.confirm}
                                                               : std::vector<std::string>{});
        env.nativex->calls.clear();
    }
    EXPECT_EQ(nativex().getRewarder().getRedeemed(""), 80u);
    EXPECT_EQ(nativex().getRewarder().getRedeemed("B-1"), 35u);
    EXPECT_NE(TempDir::read(env.dir().file("config.txt"))
                  .find("\"redeemed\" : \"80\", \"receipts\" : { \"B-1\" : \"35\", \"C\" : \"30\" }"),
              std::string::npos)
        << TempDir::read(env.dir().file("config.txt"));
    // The record keeps the receipts through the grant.
    nativex().consumeReward();
    nativex().getRewarder().load();
    EXPECT_EQ(nativex().getRewarder().getRedeemed(""), 80u);
    EXPECT_EQ(nativex().getRewarder().getRedeemed("C"), 30u);
    EXPECT_EQ(nativex().getRewarder().getAmount(), 145);

    // A ledger named as no ledger is refused whole.
    env.nativex->delegate->currencyRedeemed({7}, {"a\"b", 7});
    nativex().getRewarder().load();
    EXPECT_EQ(nativex().getRewarder().getTemp(), 0);
    EXPECT_TRUE(env.nativex->calls.empty());
}

TEST_F(AdOfferWallTest, OnlyTheFallbackPlacementMarksTheVisitWithoutShowing)
{
    env.nativex->delegate->connectionOpened();
    env.nativex->ready9 = false;
    EXPECT_TRUE(nativex().isOfferWallAvailable());
    env.nativex->calls.clear();
    nativex().showOfferWall();
    EXPECT_TRUE(env.nativex->calls.empty());
    bool active = false;
    nativex().pendingReward(active);
    EXPECT_TRUE(active);
    // A failed connection takes the wall away.
    env.nativex->delegate->connectionFailed();
    EXPECT_FALSE(nativex().isOfferWallAvailable());
}

TEST_F(AdOfferWallTest, AHandlerWithoutDataOrTextHasNoPack)
{
    IOSSupersonicBonusHandler handler;
    EXPECT_EQ(handler.getBonusPack(false), nullptr);
    EXPECT_EQ(check(handler).first, 1);
    Json data("{}");
    handler.load(data);
    EXPECT_EQ(handler.getBonusPack(true), nullptr);
    ASSERT_NE(handler.getBonusPack(false), nullptr);
    EXPECT_EQ(handler.getBonusPack(false)->stat, "supersonic_offer");
    EXPECT_EQ(handler.getDescription(), "Supersonic");
}

TEST_F(AdOfferWallTest, ServerRepliesCreditOnlyAWholePositiveNumberWithStatus200)
{
    const struct {
        const char* body;
        int expected;
    } bodies[] = {{"12", 12}, {"12a", 0}, {"0", 0}, {"", 0}, {"-3", 0}, {"4294967296", 0},
                  {"2147483647", 2147483647}, {"2147483648", 0}, {" 12", 0}};
    for (const auto& b : bodies)
        EXPECT_EQ(IOSSupersonic::parseReward(b.body), b.expected) << b.body;
}

class SupersonicServerTest : public AdOfferWallTest {
protected:
    void SetUp() override
    {
        setenv("ZEMBLE_ORIN_SERVER_URL", "http://127.0.0.1:9", 1);
        networking = std::make_unique<Networking>();
        env.services().networking = networking.get();
        AdOfferWallTest::SetUp();
    }
    void TearDown() override
    {
        env.services().networking = nullptr;
        unsetenv("ZEMBLE_ORIN_SERVER_URL");
    }
    void reply(int status, const std::string& body, const std::string& url = std::string())
    {
        ofxHttpResponse response;
        response.status = status;
        response.responseBody = body;
        response.url = url.empty() ? supersonic().rewardUrl() : url;
        supersonic().newResponse(response);
    }

    std::unique_ptr<Networking> networking;
};

TEST_F(SupersonicServerTest, TheRewardQueryAndItsReplies)
{
    env.device().gameType = Device::GAME_TYPE_F2P;
    const std::string url = supersonic().rewardUrl();
    EXPECT_EQ(url.rfind("http://127.0.0.1:9/zembleorin/stats.php?cmd=get_ads_reward&udid=", 0), 0u) << url;
    EXPECT_NE(url.find("&platform=UNIVERSAL&store="), std::string::npos) << url;
    EXPECT_NE(url.find("&game_type=FREE&game_id="), std::string::npos) << url;
    EXPECT_EQ(url.substr(url.size() - 15), "&ads=supersonic");
    EXPECT_EQ(url.find("sig="), std::string::npos);

    IOSSupersonicBonusHandler handler;
    Json data("{}");
    handler.load(data);
    const struct {
        int status;
        const char* body;
        bool otherAddress;
    } refused[] = {{200, "12a", false}, {200, "0", false}, {200, "4294967296", false}, {500, "12", false},
                   {200, "12", true}};
    for (const auto& r : refused) {
        reply(r.status, r.body, r.otherAddress ? url + "&x" : std::string());
        EXPECT_EQ(record("social_net_ad_supersonic"), "") << r.body;
    }
    EXPECT_TRUE(events.take().empty());

    supersonic().getRewarder().setTemp(5);
    supersonic().getRewarder().setActive(true);
    supersonic().getRewarder().save();
    reply(200, "12");
    EXPECT_EQ(record("social_net_ad_supersonic"), "{ \"active\" : false, \"amount\" : 0, \"temp\" : 12 }");
    EXPECT_EQ(events.take(), (std::vector<std::string>{"event_force_check_bonus bonus_supersonic",
                                                       "event_ad_mana_cost -"}));
    EXPECT_EQ(env.trace("ad").back(), "reward supersonic 12");
    EXPECT_EQ(check(handler), std::make_pair(0, int64_t{12}));
    EXPECT_EQ(record("social_net_ad_supersonic"), "{ \"active\" : false, \"amount\" : 12, \"temp\" : 0 }");
    EXPECT_EQ(check(handler).first, 1);
}

TEST_F(SupersonicServerTest, FailedRequestsBackOff)
{
    ofxHttpResponse failure;
    failure.status = 400;
    failure.reasonForStatus = "connection refused";
    // Each failure asks again later: 15 s, then 30, 60, ... up to 10 minutes.
    const float waits[] = {15, 30, 60, 120, 240, 480, 600, 600};
    for (float wait : waits) {
        supersonic().newError(failure);
        const SchedulerTime::TimerData* timer = env.scheduler().timer(&supersonic());
        ASSERT_NE(timer, nullptr);
        EXPECT_DOUBLE_EQ(timer->period.seconds(), wait);
        env.scheduler().cancel(&supersonic());
        env.scheduler().update(JTime());
    }
    // Any reply starts again at 15 s.
    reply(500, "");
    supersonic().newError(failure);
    EXPECT_DOUBLE_EQ(env.scheduler().timer(&supersonic())->period.seconds(), 15.0);
}

} // namespace
