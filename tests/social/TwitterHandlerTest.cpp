// The Twitter handler against the services stub: the sign-in through a fake
// browser (the account "zo_player"), the flag it keeps, log-out, follow
// checks, and tweets through the composer over the game (sent, refused,
// cancelled).
#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Event.h"
#include "core/EventListener.h"
#include "core/Factory.h"
#include "core/Json.h"
#include "platform/FakeTools.h"
#include "platform/host/BundleInfo.h"
#include "platform/host/DeviceProfile.h"
#include "platform/host/HostOverlay.h"
#include "platform/host/HostTwitter.h"
#include "platform/host/HostTwitterComposer.h"
#include "platform/host/HostUserDefaults.h"
#include "platform/host/MainThreadQueue.h"
#include "social/IOSTwitterHandler.h"
#include "social/SocialHandlerClasses.h"
#include "social/SocialManager.h"
#include "support/HttpServerTest.h"
#include "support/MainThreadPump.h"
#include "support/NullScreenServices.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include <sys/stat.h>

namespace {

// Answers at once and ends: its callback tells that the queue reached it.
class MarkerHandler : public SocialHandler {
public:
    // Runs when the queue reaches this request. complete() reports status 0 with an empty text,
    // and finish() then ends the request so the queue can go on.
    void start() override
    {
        complete(0, std::string());
        finish();
    }
};

// What the handler did, in order: events, callbacks, boxes.
using Journal = std::vector<std::string>;

// Screen services for the tests: documents live in a given folder, and message boxes become
// journal lines instead of windows.
class Services : public NullScreenServices {
public:
    Config* getConfig() const override { return config; }
    std::string getDocumentsPath(const std::string& relative) const override { return folder + "/" + relative; }
    JMessageBox* showMessageBox(DialogDelegate*, uint64_t, const std::string& text, const std::string&,
                                const std::string&) override
    {
        journal->push_back("box " + text);
        // No box object is made, so no button press ever comes back to the dialog's delegate.
        return nullptr;
    }
    JMessageBox* showMessageBoxNoParent(DialogDelegate*, uint64_t, const std::string& text, const std::string&,
                                        const std::string&) override
    {
        // Logged just like a box with a parent, so a test does not depend on which of the two
        // calls the handler picks.
        journal->push_back("box " + text);
        return nullptr;
    }
    void setLostFocusType(unsigned value) override { lostFocusType = value; }

    // Borrowed from the fixture, like journal below. Both are filled in SetUp() before the
    // services are installed, because getConfig() and the box calls use them unchecked.
    Config* config = nullptr;
    std::string folder;
    Journal* journal = nullptr;
    // Holds the last value set. The tests expect 1 while the composer is open and 0 once it has
    // closed.
    unsigned lostFocusType = 0;
};

// Writes connection events into the same journal as the callbacks, so a test can check which of
// the two came first.
class EventJournal : public EventListener {
public:
    explicit EventJournal(Journal& journal) : journal_(journal) { subscribe("event_social_net_connection_success"); }
    bool onEvent(const Event& event) override
    {
        journal_.push_back("event " + event.name + " " + event.data.toString());
        return false;
    }

private:
    Journal& journal_;
};

// Runs the real SocialManager and Twitter handler against the stub server. Tests post requests,
// pump the main thread until the journal or the overlay shows the result, then compare the journal
// and the server's log.
class TwitterTest : public ServicesStubTest {
protected:
    static void SetUpTestSuite()
    {
        ServicesStubTest::SetUpTestSuite();
        registerSocialHandlerClasses();
        // Lets SocialManager create the marker by the name that queueMovesOn() posts under.
        IM_FACTORY_REGISTER_CREATOR("test_marker", &im::Factory::createInstance<MarkerHandler>);
    }

    void SetUp() override
    {
        ServicesStubTest::SetUp();
        // Work queued for the main thread has to run on the thread of the test, where
        // pumpMainThreadUntil() waits for it.
        MainThreadQueue::instance().bindToCurrentThread();
        // The overlay is shared by the whole process. An item left by an earlier test would be
        // taken for this test's composer.
        HostOverlay::instance().clearItems();
        BundleInfo::setMain(std::make_shared<const BundleInfo>(BundleInfo::fromText(
            "<plist version=\"1.0\"><dict><key>TwitterClientID</key><string>tw-client</string></dict></plist>")));
        ::setenv("ZEMBLE_ORIN_TWITTER_LOGIN_URL", server_->url("/login").c_str(), 1);
        ::setenv("ZEMBLE_ORIN_TWITTER_API_URL", server_->url("/twitter/").c_str(), 1);
        ::setenv("FAKE_TOOL_FETCH", "1", 1);
        // Set anew for each test, as one of them switches the stub's login to "deny".
        server_->post("/control", R"({"login": "allow", "username": "zo_player"})");
        // The trailing slash is deliberate input: the follow check must still get "zo_game" out of
        // this address.
        config_.setString(cfgkey::social_net_twitter_account, "https://x.example/zo_game/");
        services_.config = &config_;
        services_.folder = documents_.path();
        services_.journal = &journal_;
        ScreenServices::setInstance(&services_);
        // The stub's log may already hold requests from earlier tests. Remembering its length here
        // lets requestsHere() leave them out.
        logStart_ = twitterLog().size();
    }
    void TearDown() override
    {
        HostOverlay::instance().clearItems();
        // Empties the lists of prepared replies, so one that was not used cannot answer a request
        // of the next test.
        server_->post("/control", R"({"twitter": {"friendships/show": [], "statuses/update": []}})");
        // services_ is a member of the fixture and dies with it, so the global pointer must be
        // cleared first.
        ScreenServices::setInstance(nullptr);
        ::unsetenv("FAKE_TOOL_FETCH");
        BundleInfo::setMain(nullptr);
    }

    // Makes a callback that records "name status [text] value". A follow check gives "checked 0 []
    // true"; a connect has no value, so its entry ends in a space: "connected 0 [] ". The callback
    // holds a pointer to the fixture and must not outlive it.
    SocialCallback journalled(const std::string& name)
    {
        return [this, name](const ShareInfo& info, int status, const std::string& text) {
            journal_.push_back(name + " " + std::to_string(status) + " [" + text + "] " + info.value);
        };
    }
    bool journalHolds(const std::string& entry) const
    {
        // Compares whole entries, so the trailing space of an entry without a value has to be part
        // of the text looked for.
        return std::find(journal_.begin(), journal_.end(), entry) != journal_.end();
    }
    // A request that runs after the ones before it have ended: its callback proves their end.
    bool queueMovesOn()
    {
        // A new number for each call, so a second wait in the same test cannot be satisfied by the
        // first marker. Clearing the journal does not reset the count.
        const std::string marker = "after " + std::to_string(++markers_);
        SocialManager::instance().post(ShareInfo{"test_marker", "", "", "", "mark", "", ""},
                                       [this, marker](const ShareInfo&, int, const std::string&) {
                                           journal_.push_back(marker);
                                       });
        // False when the marker does not come in time. This is how the tests wait for requests
        // that end without calling back.
        return pumpMainThreadUntil([&] { return journalHolds(marker); });
    }

    void signIn()
    {
        // The fake browser lives only until this helper returns. Tests that count browser runs
        // create their own.
        FakeTools tools({"xdg-open"});
        SocialManager::instance().connect("twitter", journalled("connected"));
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(pumpMainThreadUntil([&] { return journalHolds("connected 0 [] "); })) << ::testing::PrintToString(journal_);
    }

    // The Twitter requests the stub saw in this test: "METHOD PATH ?QUERY | BODY auth".
    std::vector<std::string> twitterLog() const
    {
        std::vector<std::string> out;
        std::istringstream lines(server_->get("/log/server"));
        for (std::string line; std::getline(lines, line);) {
            Json entry(line);
            // Sign-in and control traffic is logged under other commands and skipped. With an
            // empty body an entry has two spaces before the last word: "... |  auth".
            if (entry.get("command").asString() == "twitter")
                out.push_back(entry.get("method").asString() + " " + entry.get("path").asString() + " ?" +
                              entry.get("query").asString() + " | " + entry.get("body").asString() +
                              (entry.get("auth_ok").asBool() ? " auth" : " noauth"));
        }
        return out;
    }
    std::vector<std::string> requestsHere() const
    {
        std::vector<std::string> all = twitterLog();
        // std::min keeps the start inside the list if the log is now shorter than it was in
        // SetUp(); an iterator past the end would be undefined.
        return std::vector<std::string>(all.begin() + static_cast<long>(std::min(logStart_, all.size())), all.end());
    }

    HostTwitterComposer* composer() const
    {
        const auto& items = HostOverlay::instance().items();
        // Looks at the last overlay item only. Null means an empty overlay or an item of another
        // kind, so tests can poll this until the composer appears.
        return items.empty() ? nullptr : dynamic_cast<HostTwitterComposer*>(items.back().get());
    }
    // A tap on the composer's button: 0 Cancel, 1 Tweet.
    static void tapButton(int button)
    {
        DeviceProfile profile = DeviceProfile::current();
        float frames[2][4];
        // Asks the composer class for its button frames at the current screen size, so the tap
        // follows the layout instead of fixed coordinates. A frame is x, y, width, height: x 10
        // with width 40 is tapped at 30.
        HostTwitterComposer::buttonFrames(profile.screenWidth, profile.screenHeight, frames);
        const float x = frames[button][0] + frames[button][2] / 2.0f;
        const float y = frames[button][1] + frames[button][3] / 2.0f;
        // Down and Up at the same point make one tap.
        HostOverlay::instance().touch(HostOverlayItem::Touch::Down, x, y);
        HostOverlay::instance().touch(HostOverlayItem::Touch::Up, x, y);
    }
    bool composerGone()
    {
        // Finished items leave the overlay during an update, so this check also drives it. Called
        // from the pump, it runs until the list is empty.
        HostOverlay::instance().updateItems(0);
        return HostOverlay::instance().items().empty();
    }

    TempDir documents_;
    Config config_;
    Services services_;
    Journal journal_;
    size_t logStart_ = 0;
    int markers_ = 0;
};

} // namespace

TEST_F(TwitterTest, ConnectKeepsTheFlagAndTheAccountUntilLogOut)
{
    // Subscribed before connect(), otherwise the event could pass unheard.
    EventJournal events(journal_);
    FakeTools tools({"xdg-open"});
    EXPECT_FALSE(SocialManager::instance().isConnected("twitter"));
    SocialManager::instance().connect("twitter", journalled("connected"));
    ASSERT_TRUE(pumpMainThreadUntil([&] { return journalHolds("connected 0 [] "); }))
        << ::testing::PrintToString(journal_);
    // The event goes before the callback; nothing else is said.
    EXPECT_EQ(journal_, (Journal{"event event_social_net_connection_success twitter", "connected 0 [] "}));
    EXPECT_EQ(services_.lostFocusType, 0u);
    // One run means the browser was opened exactly once, and its arguments hold the sign-in
    // address checked next.
    ASSERT_EQ(tools.runs().size(), 1u);
    EXPECT_NE(tools.runs()[0].find("client_id=tw-client"), std::string::npos) << tools.runs()[0];
    // The space between the two scopes must be encoded, or the address would break there.
    EXPECT_NE(tools.runs()[0].find("scope=read%20write"), std::string::npos) << tools.runs()[0];

    EXPECT_TRUE(SocialManager::instance().isConnected("twitter"));
    EXPECT_EQ(SocialManager::instance().userName("twitter"), "zo_player");
    // The flag and the account are kept in the owner-only settings file.
    HostUserDefaults stored(documents_.file("user_defaults.plist"));
    EXPECT_TRUE(stored.value("TwitterConnected").asBool());
    EXPECT_EQ(stored.value("TwitterAccount").asText(), "zo_player");
    struct stat info {};
    ASSERT_EQ(::stat(documents_.file("user_defaults.plist").c_str(), &info), 0);
    // 077 masks the group and other bits. Mode 0600 gives 0 and passes, while 0644 would give 044.
    EXPECT_EQ(info.st_mode & 077, 0u);

    // Log-out clears the flag only; a new connect is granted without the browser.
    SocialManager::instance().disconnect("twitter");
    EXPECT_FALSE(SocialManager::instance().isConnected("twitter"));
    // The account name outlives the log-out, and it is what lets the next connect succeed without
    // a new sign-in.
    EXPECT_EQ(SocialManager::instance().userName("twitter"), "zo_player");
    journal_.clear();
    SocialManager::instance().connect("twitter", journalled("again"));
    ASSERT_TRUE(pumpMainThreadUntil([&] { return journalHolds("again 0 [] "); }));
    // Still the one run from the first connect: the browser was not opened again.
    EXPECT_EQ(tools.runs().size(), 1u);
    EXPECT_TRUE(SocialManager::instance().isConnected("twitter"));
}

TEST_F(TwitterTest, RefusedSignInEndsSilently)
{
    server_->post("/control", R"({"login": "deny"})");
    FakeTools tools({"xdg-open"});
    SocialManager::instance().connect("twitter", journalled("connected"));
    // A refused sign-in calls nothing back, so there is no callback to wait for. The marker behind
    // it in the queue shows that it has ended.
    ASSERT_TRUE(queueMovesOn());
    EXPECT_FALSE(journalHolds("connected 0 [] "));
    EXPECT_FALSE(SocialManager::instance().isConnected("twitter"));
    // The browser did open, so it was the refusal and not a missing sign-in that kept the flag
    // off.
    EXPECT_EQ(tools.runs().size(), 1u);
    // Without a kept account the follow check never signs in.
    SocialManager::instance().post(ShareInfo{"twitter", "", "", "", "check_follow", "", ""}, journalled("checked"));
    ASSERT_TRUE(queueMovesOn());
    EXPECT_EQ(tools.runs().size(), 1u);
    EXPECT_EQ(requestsHere().size(), 0u);
    // Not even "false" is reported: without an account the check ends with no answer at all.
    EXPECT_FALSE(journalHolds("checked 0 [] false"));
}

TEST_F(TwitterTest, FollowChecks)
{
    signIn();
    struct Case {
        const char* reply;  // "" for the stub's default (followed)
        const char* value;
    };
    // Only the JSON boolean true counts as followed. A missing field, false, the string "true" and
    // a body that is not JSON all give "false".
    const Case cases[] = {
        {"", "true"},
        {R"({"relationship": {"target": {"screen_name": "zo_game"}}})", "false"},
        {R"({"relationship": {"target": {"followed_by": false}}})", "false"},
        {R"({"relationship": {"target": {"followed_by": "true"}}})", "false"},
        {"not json", "false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // An empty reply prepares nothing, so the stub's own answer is used.
        if (*c.reply != '\0') {
            Json reply("{}");
            reply.add("status", JSON_INT).setInt(200);
            // The body travels as a JSON string, so its quotes are escaped and even "not json" can
            // be delivered unchanged.
            reply.add("body", JSON_STRING).setString(c.reply);
            std::string body = std::string(R"({"twitter": {"friendships/show": [)") + reply.root().toString(std::string()) + "]}}";
            server_->post("/control", body);
        }
        journal_.clear();
        SocialManager::instance().post(ShareInfo{"twitter", "", "", "", "check_follow", "", ""},
                                       journalled("checked"));
        ASSERT_TRUE(pumpMainThreadUntil([&] { return !journal_.empty(); }));
        // The status is 0 in every case: a reply that cannot be read is reported as "not
        // followed", not as an error.
        EXPECT_EQ(journal_.front(), std::string("checked 0 [] ") + c.value);
    }
    const std::vector<std::string> requests = requestsHere();
    // One request per case. The sign-in above adds none, since it is not logged as a Twitter
    // command.
    ASSERT_EQ(requests.size(), 5u);
    // The target comes from the configured profile address and the source from the signed-in
    // account.
    EXPECT_EQ(requests[0],
              "GET 1.1/friendships/show.json ?target_screen_name=zo_game&source_screen_name=zo_player |  auth");

    // Without a screen name the check ends without calling back.
    config_.setString(cfgkey::social_net_twitter_account, "zo_game");
    journal_.clear();
    SocialManager::instance().post(ShareInfo{"twitter", "", "", "", "check_follow", "", ""}, journalled("checked"));
    ASSERT_TRUE(queueMovesOn());
    // The marker is the only entry, so the check itself said nothing. It is number 1 because this
    // is the test's first queueMovesOn().
    EXPECT_EQ(journal_, (Journal{"after 1"}));
    EXPECT_EQ(requestsHere().size(), 5u);
}

TEST_F(TwitterTest, ScreenNamesFromProfileAddresses)
{
    // The name is the last part of the path with any closing slashes removed. A slash must stand
    // before it: a bare "zo_game" is not an address and gives an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"https://x.example/zo_game/", "zo_game"},
        {"https://x.example/zo_game", "zo_game"},
        {"https://x.example/zo_game//", "zo_game"},
        {"zo_game", ""},
        {"/", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IOSTwitterHandler::screenNameFromAddress(c.first), c.second) << c.first;
}

TEST_F(TwitterTest, TweetSentRefusedAndCancelled)
{
    signIn();
    ShareInfo share{"twitter", "Fire & Water", "https://pictures.example/p.png", "https://social.example/app/",
                    "share", "", ""};
    struct Case {
        const char* name;
        int button;          // 1 Tweet, 0 Cancel
        int replyStatus;     // 0: the stub's default
        const char* box;     // "" for none
        size_t requests;
    };
    const Case cases[] = {
        {"sent", 1, 0, "box TWITTER_SENT_SUCCESS", 1},
        {"refused", 1, 403, "", 1},
        {"cancelled", 0, 0, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.replyStatus != 0)
            server_->post("/control", R"({"twitter": {"statuses/update": [{"status": )" +
                                          std::to_string(c.replyStatus) + R"(, "body": "{}"}]}})");
        // The log grows from case to case, so each one counts from where it started.
        const size_t before = requestsHere().size();
        // Otherwise the success box of the "sent" case would still be found in the "refused" one.
        journal_.clear();
        SocialManager::instance().post(share, journalled("shared"));
        ASSERT_TRUE(pumpMainThreadUntil([&] { return composer() != nullptr; }));
        EXPECT_EQ(composer()->dumpLine(), "tweet state=open");
        // The text and the link are joined by one space. The picture's address does not appear in
        // the tweet.
        EXPECT_EQ(composer()->status(), "Fire & Water https://social.example/app/");
        EXPECT_EQ(services_.lostFocusType, 1u);
        tapButton(c.button);
        if (c.button == 1) {
            // Checked straight after the tap with no pumping between, so the state must change
            // within the touch itself.
            EXPECT_EQ(HostOverlay::instance().dumpLines(), (std::vector<std::string>{"tweet state=posting"}));
        }
        ASSERT_TRUE(pumpMainThreadUntil([&] { return composerGone(); }));
        // The composer being gone does not prove that the request has ended. The marker does, and
        // only then is a missing callback meaningful.
        ASSERT_TRUE(queueMovesOn());
        EXPECT_EQ(services_.lostFocusType, 0u);
        // The tweet never calls back; only the box tells of it.
        EXPECT_FALSE(journalHolds("shared 0 [] ") || journalHolds("shared 1 [] "));
        // Holds both ways: the box must be there after a sent tweet and absent after a refused or
        // cancelled one.
        EXPECT_EQ(journalHolds("box TWITTER_SENT_SUCCESS"), *c.box != '\0') << ::testing::PrintToString(journal_);
        const std::vector<std::string> requests = requestsHere();
        ASSERT_EQ(requests.size() - before, c.requests);
        if (c.requests == 1) {
            // The '&' of the text is sent as %26. Left plain, it would end the status field after
            // "Fire ".
            EXPECT_EQ(requests[before], "POST 1.1/statuses/update.json ? | "
                                        "status=Fire%20%26%20Water%20https%3A%2F%2Fsocial.example%2Fapp%2F auth");
        }
    }
}

TEST_F(TwitterTest, BackClosesTheComposerSilently)
{
    // No signIn() comes first: the composer opens all the same.
    SocialManager::instance().post(ShareInfo{"twitter", "Hi", "", "https://social.example/app/", "share", "", ""},
                                   journalled("shared"));
    ASSERT_TRUE(pumpMainThreadUntil([&] { return composer() != nullptr; }));
    // True tells that the overlay took the back press, so it does not go on to the game.
    EXPECT_TRUE(HostOverlay::instance().back());
    ASSERT_TRUE(pumpMainThreadUntil([&] { return composerGone(); }));
    // Neither a callback nor a box: closing with back is as quiet as Cancel.
    EXPECT_TRUE(journal_.empty()) << ::testing::PrintToString(journal_);
    EXPECT_EQ(requestsHere().size(), 0u);
}

TEST(TwitterSupport, NeedsAUsableApiAddress)
{
    const std::pair<const char*, bool> cases[] = {
        {nullptr, false},
        {"", false},
        {"http://api.example/", false},
        {"https://api.example/", true},
        {"http://127.0.0.1:9/twitter/", true},
    };
    for (const auto& c : cases) {
        // A null entry removes the variable, which is a different state from setting it to an
        // empty text.
        if (c.first == nullptr)
            ::unsetenv("ZEMBLE_ORIN_TWITTER_API_URL");
        else
            ::setenv("ZEMBLE_ORIN_TWITTER_API_URL", c.first, 1);
        EXPECT_EQ(HostTwitter::isAvailable(), c.second) << (c.first != nullptr ? c.first : "unset");
    }
    ::unsetenv("ZEMBLE_ORIN_TWITTER_API_URL");
}

TEST(TwitterComposerText, LinesWrapAtSpacesAndCharacters)
{
    // Every byte is one unit wide.
    auto measure = [](const std::string& text) { return static_cast<float>(text.size()); };
    struct Case {
        const char* text;
        float width;
        // The most lines allowed. Text beyond them is cut and the last line ends in "...".
        size_t lines;
        std::vector<std::string> expected;
    };
    // At width 8 "one two" (7) fits but "one two three" (13) does not, so the line breaks at the
    // space. With two lines allowed "four" is left over, and "three..." fills the 8 exactly. A
    // word longer than the line is cut between characters: each Cyrillic letter is two bytes, so
    // width 3 holds one and a letter is not split.
    const Case cases[] = {
        {"one two three", 20.0f, 3, {"one two three"}},
        {"one two three", 8.0f, 3, {"one two", "three"}},
        {"abcdefghij", 4.0f, 3, {"abcd", "efgh", "ij"}},
        {"one two three four", 8.0f, 2, {"one two", "three..."}},
        {"\xd0\x96\xd0\x96\xd0\x96", 3.0f, 3, {"\xd0\x96", "\xd0\x96", "\xd0\x96"}},
        {"", 10.0f, 3, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HostTwitterComposer::wrapLines(c.text, c.width, c.lines, measure), c.expected) << c.text;
}
