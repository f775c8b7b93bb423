// The server client: the common query, the signature and the share link; the
// requests of set-up and of the configuration refresh against the services
// stub (signatures checked with a test key); the reward step and its box.
#include "../bonus/BonusTestSupport.h"

#include "bonus/ShopBonusMessageBox.h"
#include "core/ConfigKeys.h"
#include "core/EventNames.h"
#include "core/Json.h"
#include "core/Md5.h"
#include "online/Networking.h"
#include "online/SharePostLink.h"
#include "shop/Commodity.h"
#include "platform/host/MainThreadQueue.h"
#include "resources/ofxHttpResponse.h"
#include "support/HttpServerTest.h"
#include "support/MainThreadPump.h"
#include "support/StdoutCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

using namespace bonustest;

namespace {

// The client signs with this key, taken from the environment, and the stub checks the signatures
// against it.
const char* const kTestKey = "TestKey123456789";

// One line of the stub's server log.
struct ServerRequest {
    std::string command;
    std::string query;
    // The stub's own verdict on the signature, not one worked out by the test.
    bool signatureHeld = false;
};

// Fetches the whole log, one JSON object per line, in order of arrival. It can hold requests from
// before the current step, so callers compare sizes or look at the last entry.
std::vector<ServerRequest> serverLog(HttpTestServer& server)
{
    std::vector<ServerRequest> requests;
    std::istringstream lines(server.get("/log/server"));
    std::string line;
    while (std::getline(lines, line)) {
        Json json(line);
        requests.push_back({json.get("command").asString(), json.get("query").asString(), json.get("sig_ok").asBool()});
    }
    return requests;
}

// The log is fetched anew on each call, so this can be polled until a request has arrived.
size_t countCommand(HttpTestServer& server, const std::string& command)
{
    size_t n = 0;
    for (const ServerRequest& request : serverLog(server))
        n += request.command == command ? 1 : 0;
    return n;
}

// Fixes every value the common query is built from, so that tests can compare whole query strings.
// Game type 1 appears there as FREE.
void identify(BonusDevice& device)
{
    device.udid = "U1";
    device.version = "0.1.0";
    device.platform = "Linux";
    device.store = "hoststore";
    device.gameType = 1;
    device.gameId = "ZembleOrin";
}

} // namespace

TEST(NetworkingQuery, CommonQuerySignatureAndShareLink)
{
    BonusEnvironment env;
    identify(env.device());
    ::setenv("ZEMBLE_ORIN_SECRET_KEY", kTestKey, 1);
    EXPECT_EQ(Networking::commonQuery(),
              "udid=U1&version=0.1.0&platform=Linux&store=hoststore&game_type=FREE&game_id=ZembleOrin");
    // The signature is the MD5 of the query with the key appended, and the hashed text includes
    // the leading question mark. Changing the order of the two parts would break the agreement
    // with the server.
    EXPECT_EQ(Networking::signature("?cmd=x&a=1"), "&sig=" + md5Hex(std::string("?cmd=x&a=1") + kTestKey));
    ::unsetenv("ZEMBLE_ORIN_SECRET_KEY");
    // The key is already removed at this point; the link ends with its post type and carries no
    // signature after it.
    const std::string link = makeSharePostLink();
    EXPECT_TRUE(link.ends_with("?post_type=" + env.device().getShortGameID() + "_linux_free")) << link;

    // A value outside the URL-safe set is encoded, so the query stays one query.
    env.device().udid = "a b&c";
    // The space becomes %20 and the ampersand %26. The 16 characters reach just past the next
    // separator, which shows that the value ended where it should.
    EXPECT_EQ(Networking::commonQuery().substr(0, 16), "udid=a%20b%26c&v");
}

TEST(NetworkingQuery, AReloadOfTheConfigurationAsksForItAgain)
{
    BonusEnvironment env;
    env.app().createNetworking();
    env.start();
    EventLog events({kEventConfigFileUpdate});
    // The reload only starts a request. Even without a server the event does not come from inside
    // this call but on the next frame, so listeners are not entered while the reload is still
    // running.
    env.config().reload();
    EXPECT_TRUE(events.lines.empty());
    env.frames(1);
    EXPECT_EQ(events.lines.size(), 1u) << "no server: the request ends as a failed one";
}

TEST(NetworkingReward, CreditsTheExcessOnceAndShowsItInOneBox)
{
    BonusEnvironment env;
    env.writeTexts("<String name=\"SERVER_REWARD_BONUS_MESSAGEBOX\">Reward</String>");
    env.writeLayout(ShopBonusMessageBox::kDefaultLayoutFile, "<Dialog name=\"b\"/>");
    env.app().createNetworking();
    env.start();
    Networking* server = env.app().getNetworking();
    ASSERT_NE(server, nullptr);
    EventLog events({kEventManaRewardReceived});
    // Hands an answer straight to the client without a connection. The response carries only a
    // status and a body, so it is the cmd=reward in the address that marks it as a reward answer.
    auto reply = [&](int status, const std::string& body) {
        ofxHttpResponse response;
        response.status = status;
        response.responseBody = body;
        server->newResponse(response, "http://127.0.0.1:1/zembleorin/stats.php?cmd=reward&udid=x&sig=y");
    };

    // The server reports a running total, not a single reward. The client credits the difference
    // between the answer and this stored total, so 100 is the base for the cases below.
    env.config().setString(cfgkey::social_net_reward_mana_total, "100");
    const int64_t before = env.good("mana").getAmount();
    // Nothing changes for these.
    const struct {
        int status;
        const char* body;
    } ignored[] = {{200, "100"}, {200, "90"}, {200, ""}, {200, "12a"}, {200, "-5"}, {500, "120"}};
    // In turn: a total equal to the stored one, a lower one, an empty body, a number with a
    // trailing letter, a negative number, and a total that would count if its status were not 500.
    for (const auto& c : ignored) {
        reply(c.status, c.body);
        EXPECT_EQ(env.config().getUInt(cfgkey::social_net_reward_mana_total), 100u) << c.body;
        EXPECT_EQ(env.config().getUInt(cfgkey::social_net_reward_mana_temp), 0u) << c.body;
        EXPECT_EQ(env.good("mana").getAmount(), before) << c.body;
    }
    EXPECT_TRUE(events.lines.empty());

    // 120 against the stored 100 gives an excess of 20. It is credited at once, the total moves to
    // 120 so that the same answer cannot count twice, and 20 is also noted as not yet shown.
    reply(200, "120");
    EXPECT_EQ(env.good("mana").getAmount(), before + 20);
    EXPECT_EQ(env.config().getUInt(cfgkey::social_net_reward_mana_total), 120u);
    EXPECT_EQ(env.config().getUInt(cfgkey::social_net_reward_mana_temp), 20u);
    EXPECT_EQ(events.take(), (std::vector<std::string>{"event_mana_reward_received object 20"}));

    // Showing is a separate step from crediting and needs a few frames to reach the screen.
    env.frames(3);
    auto* box = dynamic_cast<JMessageBox*>(env.shownDialog());
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(server->getRewardPack().items.size(), 1u);
    EXPECT_EQ(server->getRewardPack().items[0].amount, 20);
    EXPECT_EQ(env.good("mana").getAmount(), before + 20) << "the box only shows what was credited";
    // Once the box is up the pending amount is cleared, so the next timer call does not show it
    // again.
    EXPECT_EQ(env.config().getUInt(cfgkey::social_net_reward_mana_temp), 0u);
}

TEST(NetworkingReward, PendingWaitsForABonusCheckerAndJoinsTheNextReward)
{
    BonusEnvironment env;
    // Only the goods are loaded and the app is not started, so no bonus checker exists yet, as the
    // assertion below confirms.
    env.loadGoods();
    env.app().createNetworking();
    Networking* server = env.app().getNetworking();
    ASSERT_NE(server, nullptr);
    ASSERT_EQ(BonusChecker::instance(), nullptr);
    // Without a checker the timer shows nothing and pending stays.
    env.config().setString(cfgkey::social_net_reward_mana_temp, "20");
    // The amount must stay in the settings until it can be shown; clearing it here would lose the
    // message for good.
    server->onTimer(JTime());
    EXPECT_EQ(env.config().getUInt(cfgkey::social_net_reward_mana_temp), 20u);

    ofxHttpResponse response;
    response.status = 200;
    response.responseBody = "5";
    // No total is stored in this test, so all 5 are excess and join the waiting 20. The host
    // differs from the one in the test above, and the answer is handled all the same.
    server->newResponse(response, "https://x.example/zembleorin/stats.php?cmd=reward&sig=1");
    EXPECT_EQ(env.config().getUInt(cfgkey::social_net_reward_mana_temp), 25u);
    server->onTimer(JTime());
    EXPECT_EQ(env.config().getUInt(cfgkey::social_net_reward_mana_temp), 25u);

    // Constructing the checker is enough to make it the current instance, so the next timer call
    // can show the reward.
    BonusChecker checker;
    server->onTimer(JTime());
    ASSERT_EQ(server->getRewardPack().items.size(), 1u);
    // The two rewards arrive as one item of 25, not as 20 and 5.
    EXPECT_EQ(server->getRewardPack().items[0].amount, 25);
    EXPECT_EQ(env.config().getUInt(cfgkey::social_net_reward_mana_temp), 0u);
}

// The reward not yet shown comes from the saved settings (or a cloud copy of
// them): one a balance cannot hold is not shown, and is not kept.
TEST(NetworkingReward, APendingRewardABalanceCannotHoldShowsNoBox)
{
    BonusEnvironment env;
    env.loadGoods();
    env.app().createNetworking();
    Networking* server = env.app().getNetworking();
    ASSERT_NE(server, nullptr);
    // With a checker present the timer does try to show the reward, so an empty pack below means
    // the value was refused and not merely left waiting.
    BonusChecker checker;
    // One value is too long for 64 bits, one lies just above the limit of 2147483647, one is
    // negative and one is not whole.
    for (const char* stored : {"99999999999999999999", "2147483648", "-20", "1.5"}) {
        env.config().setString(cfgkey::social_net_reward_mana_temp, stored);
        StdoutCapture log;
        server->onTimer(JTime());
        const std::string said = log.finish();
        EXPECT_TRUE(server->getRewardPack().items.empty()) << stored;
        // Resetting the stored value keeps the same refusal from being logged again on later timer
        // calls.
        EXPECT_EQ(env.config().getString(cfgkey::social_net_reward_mana_temp), "0") << stored;
        EXPECT_NE(said.find("server: the reward not yet shown is not a whole number from 0 to 2147483647; refused"),
                  std::string::npos)
            << said;
    }
}

namespace {

// Runs the client against the services stub. The stub belongs to the whole suite, while the
// environment and its client are new for each test, so whatever a test changes in the stub has to
// be reset in SetUp.
class NetworkingServerTest : public ServicesStubTest {
protected:
    static void SetUpTestSuite()
    {
        ::setenv("ZEMBLE_ORIN_SECRET_KEY", kTestKey, 1);
        // The key is in the environment before the base set-up runs, so that the stub has it when
        // it checks signatures.
        ServicesStubTest::SetUpTestSuite();
    }
    static void TearDownTestSuite()
    {
        ServicesStubTest::TearDownTestSuite();
        ::unsetenv("ZEMBLE_ORIN_SECRET_KEY");
    }
    void SetUp() override
    {
        ServicesStubTest::SetUp();
        ::setenv("ZEMBLE_ORIN_SECRET_KEY", kTestKey, 1);
        ::setenv("ZEMBLE_ORIN_SERVER_URL", server_->url("").c_str(), 1);
        // Empty settings put the three commands back to their usual answers, so that a status,
        // body or dropped connection set by one test does not reach the next.
        server_->post("/control", "{\"server\": {\"get_config\": {}, \"reward\": {}, \"start_game\": {}}}");
        identify(env.device());
    }
    void TearDown() override
    {
        // Outstanding replies reach the client before it goes.
        pumpMainThreadUntil([this] { return env.app().getNetworking() == nullptr ||
                                            env.app().getNetworking()->getOutstandingCount() == 0; });
        ::unsetenv("ZEMBLE_ORIN_SERVER_URL");
    }
    // Frames of 20 ms with the main-thread queue drained after each.
    void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            env.frames(1);
            // Server answers reach the client through this queue, so running frames alone would
            // never deliver them.
            MainThreadQueue::instance().drain();
        }
    }

    BonusEnvironment env;
};

} // namespace

TEST_F(NetworkingServerTest, SetUpAnnouncesItselfThenAsksForTheConfiguration)
{
    // The log may already hold requests of other tests; only what comes after this count belongs
    // to this one.
    const size_t before = serverLog(*server_).size();
    env.app().createNetworking();
    env.start();
    ASSERT_TRUE(pumpMainThreadUntil([&] { return serverLog(*server_).size() >= before + 2; }));
    std::vector<ServerRequest> log = serverLog(*server_);
    log.erase(log.begin(), log.begin() + static_cast<long>(before));
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0].command, "start_game");
    EXPECT_EQ(log[1].command, "get_config");
    for (const ServerRequest& request : log)
        EXPECT_TRUE(request.signatureHeld) << request.query;
    // The log shows the query without its signature, which is why whole queries can be compared
    // here.
    const std::string& start = log[0].query;
    // A search that must match at position 0 is a prefix check. It stops at the language, whose
    // value is left open.
    EXPECT_EQ(start.rfind("?cmd=start_game&udid=U1&version=0.1.0&platform=Linux&store=hoststore&game_type=FREE"
                          "&game_id=ZembleOrin&token=&lang=",
                          0),
              0u)
        << start;
    EXPECT_NE(start.find("&tags=&progress=0&"), std::string::npos) << start;
    // A fixed number can be expected because the timestamp follows the environment's test clock
    // and not the real one.
    EXPECT_NE(start.find("&timestamp=1700000000&"), std::string::npos) << start;
    EXPECT_EQ(log[1].query, "?cmd=get_config&" + Networking::commonQuery());
}

TEST_F(NetworkingServerTest, ConfigurationIsMergedSavedAndRefreshedOnItsPeriod)
{
    // The body uses the format of the configuration file, a key and a value on one line. The value
    // 5 also sets the refresh period in seconds that the rest of the test relies on.
    server_->post("/control", "{\"server\": {\"get_config\": {\"body\": \"config_update_time 5\\n\"}}}");
    EventLog events({kEventConfigFileUpdate});
    env.app().createNetworking();
    env.start();
    ASSERT_TRUE(pumpMainThreadUntil([&] { return !events.lines.empty(); }));
    EXPECT_EQ(env.config().getUInt(cfgkey::config_update_time), 5u);
    // The merged value must be on disk as well as in memory, or it would be lost at the next
    // start.
    EXPECT_NE(TempDir::read(env.app().getDocumentsPath("config.txt")).find("config_update_time 5"), std::string::npos);

    const size_t asked = countCommand(*server_, "get_config");
    frames(200);  // 4 s
    // The frames pass in simulated time, but a request needs real time to reach the stub. This
    // wait gives an early one the chance to appear in the log and fail the check.
    pumpMainThreadFor(std::chrono::milliseconds(100));
    EXPECT_EQ(countCommand(*server_, "get_config"), asked);
    // 60 more frames add 1.2 s, which makes 5.2 s in all and passes the period of 5 s once.
    // Exactly one more request is expected.
    frames(60);
    EXPECT_TRUE(pumpMainThreadUntil([&] { return countCommand(*server_, "get_config") == asked + 1; }));
}

TEST_F(NetworkingServerTest, FailedConfigurationRequestsDeliverAnEmptyTextAndTheEvent)
{
    env.app().createNetworking();
    env.start();
    // The requests made at the start must be finished first, or their events would be counted with
    // those of the requests below.
    ASSERT_TRUE(pumpMainThreadUntil([&] { return env.app().getNetworking()->getOutstandingCount() == 0; }));
    Networking* server = env.app().getNetworking();

    // A 404 delivers nothing.
    server_->post("/control", "{\"server\": {\"get_config\": {\"status\": 404}}}");
    EventLog events({kEventConfigFileUpdate});
    server->requestConfig();
    ASSERT_TRUE(pumpMainThreadUntil([&] { return server->getOutstandingCount() == 0; }));
    EXPECT_TRUE(events.lines.empty());

    // A dropped connection delivers the empty text: the event follows.
    server_->post("/control", "{\"server\": {\"get_config\": {\"drop\": true}}}");
    // A setting that only memory holds shows that the empty text is merged as no change and does
    // not replace the configuration.
    env.config().setString("server_marker", "kept");
    server->requestConfig();
    ASSERT_TRUE(pumpMainThreadUntil([&] { return !events.lines.empty(); }));
    EXPECT_EQ(env.config().getString("server_marker"), "kept");

    // No server, or a refused one: nothing sent, the event on the next frame.
    for (const char* setting : {"", "http://server.example"}) {
        if (*setting == '\0')
            ::unsetenv("ZEMBLE_ORIN_SERVER_URL");
        else
            ::setenv("ZEMBLE_ORIN_SERVER_URL", setting, 1);
        // A second client is built after the variable has changed, so the one owned by the app
        // keeps its own state.
        Networking offline(env.app().getConfig() != nullptr ? &env.app() : nullptr);
        EXPECT_EQ(offline.getScriptUrl(), "") << setting;
        const size_t sent = serverLog(*server_).size();
        events.lines.clear();
        // Of these three requests only the configuration one leaves an event behind. It is held
        // until update() runs, which is why the list is still empty right after the calls.
        offline.requestConfig();
        offline.requestReward();
        offline.requestStartGame();
        EXPECT_TRUE(events.lines.empty()) << setting;
        offline.update();
        EXPECT_EQ(events.lines.size(), 1u) << setting;
        EXPECT_EQ(serverLog(*server_).size(), sent) << setting;
    }
}

TEST_F(NetworkingServerTest, AWrongKeyIsRefusedByTheServer)
{
    env.app().createNetworking();
    env.start();
    ASSERT_TRUE(pumpMainThreadUntil([&] { return env.app().getNetworking()->getOutstandingCount() == 0; }));
    ::setenv("ZEMBLE_ORIN_SECRET_KEY", "OtherKey12345678", 1);
    // With a stored total of 0 the answer of 50 would be credited if it were accepted, so a total
    // that stays 0 shows that it was not.
    env.config().setString(cfgkey::social_net_reward_mana_total, "0");
    server_->post("/control", "{\"server\": {\"reward\": {\"body\": \"50\"}}}");
    env.app().getNetworking()->requestReward();
    ASSERT_TRUE(pumpMainThreadUntil([&] { return env.app().getNetworking()->getOutstandingCount() == 0; }));
    EXPECT_EQ(env.config().getUInt(cfgkey::social_net_reward_mana_total), 0u);
    std::vector<ServerRequest> log = serverLog(*server_);
    ASSERT_FALSE(log.empty());
    // Nothing is outstanding any more, so the last entry is the request just made.
    EXPECT_EQ(log.back().command, "reward");
    EXPECT_FALSE(log.back().signatureHeld);

    ::setenv("ZEMBLE_ORIN_SECRET_KEY", kTestKey, 1);
    // The same client and the same answer now succeed, so the key alone made the difference. It
    // also shows that the key is read for each request and not kept from the start.
    env.app().getNetworking()->requestReward();
    ASSERT_TRUE(pumpMainThreadUntil([&] { return env.app().getNetworking()->getOutstandingCount() == 0; }));
    EXPECT_EQ(env.config().getUInt(cfgkey::social_net_reward_mana_total), 50u);
}

// A reward total the balance cannot hold (more than 64 bits, or past the
// largest balance) is refused with one log line: nothing is credited, stored
// or shown. A total the balance can hold still counts.
TEST_F(NetworkingServerTest, ARewardTheBalanceCannotHoldIsRefused)
{
    env.app().createNetworking();
    env.start();
    Networking* server = env.app().getNetworking();
    ASSERT_TRUE(pumpMainThreadUntil([&] { return server->getOutstandingCount() == 0; }));
    env.config().setString(cfgkey::social_net_reward_mana_total, "100");
    const uint64_t before = env.good("mana").getAmount();
    EventLog events({kEventManaRewardReceived});
    // One full round: sets the answer, asks for it and waits until it has been handled. The
    // capture spans only the request and its answer, so the returned text is what the client
    // printed for this body.
    auto reward = [&](const std::string& body) {
        server_->post("/control", "{\"server\": {\"reward\": {\"body\": \"" + body + "\"}}}");
        StdoutCapture log;
        server->requestReward();
        EXPECT_TRUE(pumpMainThreadUntil([&] { return server->getOutstandingCount() == 0; })) << body;
        return log.finish();
    };
    // The first two do not fit in 64 bits, the second by exactly one. The third is the largest
    // 64-bit number, so it can be read but exceeds the balance limit, and the last is one above
    // that limit.
    for (const std::string& body : std::vector<std::string>{"99999999999999999999999", "18446744073709551616",
                                                            "18446744073709551615",
                                                            std::to_string(kBalanceLimit + 1)}) {
        const std::string log = reward(body);
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << body << "\n" << log;
        EXPECT_NE(log.find("the reward answer is not a whole number from 0 to 2147483647; refused"),
                  std::string::npos)
            << log;
        EXPECT_EQ(log.find(body), std::string::npos) << "the answer stays out of the log";
        EXPECT_EQ(env.good("mana").getAmount(), before) << body;
        // The stored total stays at 100, so a valid answer later is still measured from the right
        // base.
        EXPECT_EQ(env.config().getUInt(cfgkey::social_net_reward_mana_total), 100u) << body;
        EXPECT_EQ(env.config().getUInt(cfgkey::social_net_reward_mana_temp), 0u) << body;
    }
    EXPECT_TRUE(events.lines.empty());

    // The largest total a balance holds is taken; the balance stops at the limit.
    reward(std::to_string(kBalanceLimit));
    EXPECT_EQ(env.config().getUInt(cfgkey::social_net_reward_mana_total), kBalanceLimit);
    // The excess is 2147483647 - 100 = 2147483547. Added to a balance above 100 it would pass the
    // limit, so the sum has to be capped and not allowed to overflow.
    EXPECT_EQ(env.good("mana").getAmount(), kBalanceLimit);
    EXPECT_EQ(events.lines.size(), 1u);
}
