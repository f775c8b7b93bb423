// The Facebook handler against the Graph stand-in of the services stub, with
// the platform login played by the test: sign-in and what it stores, shares
// (with and without a login, the network's "log in again" answer, refusals),
// like checks, and a failed sign-in.
#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Event.h"
#include "core/EventListener.h"
#include "core/Json.h"
#include "social/FaceBookHandler.h"
#include "social/IOSFacebookEvents.h"
#include "social/SocialHandlerClasses.h"
#include "social/SocialManager.h"
#include "support/HttpTestServer.h"
#include "support/MainThreadPump.h"
#include "support/NullDevice.h"
#include "support/NullScreenServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The platform login: remembers who asked; the test answers.
class LoginDevice : public NullDevice {
public:
    // The request is only written down, so a sign-in stays open until the test calls onConnected
    // or loginFailed on the waiting handler. That gap lets a test check what has happened before
    // the login is answered.
    void connectToFacebook(SocialHandler* handler) override { waiting.push_back(handler); }
    std::vector<SocialHandler*> waiting;
};

// Lends the handler the fixture's Config and collects the texts of message boxes. The config
// pointer is not owned and stays null until SetUp sets it.
class Services : public NullScreenServices {
public:
    Config* getConfig() const override { return config; }
    JMessageBox* showMessageBox(DialogDelegate*, uint64_t, const std::string& text, const std::string&,
                                const std::string&) override
    {
        // The text is the whole record of a box: nothing is shown, and the caller gets null back.
        boxes.push_back(text);
        return nullptr;
    }
    Config* config = nullptr;
    std::vector<std::string> boxes;
};

// Subscribes on construction, so it must be made before the step whose events it should hear.
// Names are kept in order of arrival, repeats included.
class EventLog : public EventListener {
public:
    explicit EventLog(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            subscribe(name);
    }
    bool onEvent(const Event& event) override
    {
        names.push_back(event.name);
        return false;
    }
    std::vector<std::string> names;
};

// What a SocialCallback delivered. The status starts at -1, which differs from the 0 and 1 the
// tests expect, so an unanswered request can't pass for an answered one; calls reveals a callback
// that ran twice.
struct Answer {
    int calls = 0;
    int status = -1;
    std::string text;
    std::string value;
};

class FaceBookTest : public ::testing::Test {
protected:
    // One stub process serves the whole suite. The Graph address goes into the environment here,
    // before a test makes its first request, and the last argument 1 replaces a value set outside.
    static void SetUpTestSuite()
    {
        server_ = new HttpTestServer("services_stub.py");
        ::setenv("ZEMBLE_ORIN_GRAPH_URL", server_->url("/graph/").c_str(), 1);
        registerSocialHandlerClasses();
    }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(server_->running());
        device_ = new LoginDevice;
        Device::setInstance(device_);
        services_.config = &config_;
        ScreenServices::setInstance(&services_);
        // The stub is shared by the suite, so its log may already hold requests of earlier tests.
        // If 4 are there now, requestsHere starts at index 4.
        logStart_ = graphLog().size();
    }
    void TearDown() override
    {
        // Empties the reply lists, so that a prepared answer this test didn't use can't reach the
        // next one.
        server_->post("/control", R"({"graph":{"me/feed":[],"me/likes":[],"object":[]}})");
        // services_ is a member of the fixture and dies with it, so the global pointer has to be
        // dropped first.
        ScreenServices::setInstance(nullptr);
        Device::setInstance(nullptr);
    }

    // The callback writes through a reference, so the Answer must outlive the request; the tests
    // therefore wait for the answer before it goes out of scope.
    SocialCallback recordInto(Answer& answer)
    {
        return [&answer](const ShareInfo& info, int status, const std::string& text) {
            ++answer.calls;
            answer.status = status;
            answer.text = text;
            answer.value = info.value;
        };
    }

    // The platform's login answer: a token stored, then the handler told.
    void loginSucceeds(const std::string& token)
    {
        // A failed ASSERT leaves just this helper, not the test that called it, but it does
        // prevent back() on an empty list.
        ASSERT_FALSE(device_->waiting.empty());
        SocialHandler* handler = device_->waiting.back();
        // Taken off the list before the handler is told, so that a login requested from within
        // onConnected stays in the list and is not popped by mistake.
        device_->waiting.pop_back();
        // The token has to be stored before onConnected: the requests that follow are expected to
        // carry it, as in access_token=T1.
        config_.setString(cfgkey::social_net_FaceBookToken, token);
        handler->onConnected();
    }

    // The Graph requests the stub saw in this test: "METHOD PATH ?QUERY | BODY".
    std::vector<std::string> graphLog() const
    {
        std::vector<std::string> out;
        std::istringstream lines(server_->get("/log/server"));
        std::string line;
        // The log holds one JSON object per line, and lines of other stub commands are skipped. A
        // GET without a body ends in "| ", as in "GET me ?access_token=T1 | ".
        while (std::getline(lines, line)) {
            Json entry(line);
            if (entry.get("command").asString() == "graph")
                out.push_back(entry.get("method").asString() + " " + entry.get("path").asString() + " ?" +
                              entry.get("query").asString() + " | " + entry.get("body").asString());
        }
        return out;
    }
    std::vector<std::string> requestsHere() const
    {
        std::vector<std::string> all = graphLog();
        // The min keeps the start within the list: a log shorter than at SetUp gives an empty
        // result instead of an iterator past the end.
        return std::vector<std::string>(all.begin() + static_cast<long>(std::min(logStart_, all.size())), all.end());
    }

    // The message has spaces and an ampersand, and the addresses have colons and slashes, so a
    // share built from it also tests the percent-encoding of the form body.
    static ShareInfo shareRecord()
    {
        ShareInfo info;
        info.network = "facebook";
        info.action = "share";
        info.message = "Fire & Water";
        info.picture = "https://pictures.example/p.png";
        info.link = "https://social.example/app/";
        return info;
    }

    static inline HttpTestServer* server_ = nullptr;
    LoginDevice* device_ = nullptr;
    Config config_;
    Services services_;
    size_t logStart_ = 0;
};

TEST_F(FaceBookTest, ConnectStoresTheTokenTheUserIdAndTheExchangedToken)
{
    EventLog events({"event_social_net_connection_success", "event_social_net_id_received_success",
                     "event_social_net_extension_success"});
    Answer answer;
    SocialManager::instance().connect("facebook", recordInto(answer));
    ASSERT_EQ(device_->waiting.size(), 1u);
    loginSucceeds("T1");
    // Checked without pumping the main thread: the callback runs inside onConnected and doesn't
    // wait for the user id or the longer-lived token.
    EXPECT_EQ(answer.calls, 1);
    EXPECT_EQ(answer.status, 0);
    EXPECT_EQ(answer.text, "");
    // The id and the exchanged token come from Graph replies, so the main thread has to be pumped.
    // Just the first event's place is checked; the other two may arrive in either order.
    ASSERT_TRUE(pumpMainThreadUntil([&] { return events.names.size() == 3; })) << events.names.size();
    EXPECT_EQ(events.names.front(), "event_social_net_connection_success");
    EXPECT_EQ(config_.getString(cfgkey::social_net_FaceBookUser), "U100");
    // The exchange has replaced T1, the token the login stored.
    EXPECT_EQ(config_.getString(cfgkey::social_net_FaceBookToken), "LONG-TOKEN");
    EXPECT_TRUE(SocialManager::instance().isConnected("facebook"));
    EXPECT_EQ(SocialManager::instance().userName("facebook"), "U100");

    bool sawMe = false, sawExchange = false;
    for (const std::string& request : requestsHere()) {
        sawMe = sawMe || request == "GET me ?access_token=T1 | ";
        // rfind with position 0 tests for a prefix, since a match can't start later than the first
        // character.
        if (request.rfind("POST oauth/access_token ?", 0) == 0) {
            sawExchange = true;
            EXPECT_NE(request.find("| access_token=T1&grant_type=fb_exchange_token&client_id="), std::string::npos)
                << request;
            EXPECT_NE(request.find("&client_secret=" + FaceBookHandler::applicationSecret() + "&"), std::string::npos);
            // The part before the bar is method, path and query. The application secret belongs in
            // the body, because query strings easily end up in logs.
            EXPECT_EQ(request.substr(0, request.find('|')).find("secret"), std::string::npos) << request;
        }
    }
    EXPECT_TRUE(sawMe && sawExchange) << ::testing::PrintToString(requestsHere());

    // Connecting again while logged in ends at once, without a callback.
    Answer again;
    SocialManager::instance().connect("facebook", recordInto(again));
    EXPECT_TRUE(device_->waiting.empty());
    EXPECT_EQ(again.calls, 0);
}

// The share has to survive the login: it is held while the sign-in is open and posted afterwards
// with the new token T2.
TEST_F(FaceBookTest, ShareWhileLoggedOutSignsInThenPosts)
{
    Answer answer;
    SocialManager::instance().post(shareRecord(), recordInto(answer));
    ASSERT_EQ(device_->waiting.size(), 1u) << "a login first";
    loginSucceeds("T2");
    EXPECT_EQ(answer.calls, 0) << "the callback hears of the post, not of the login";
    ASSERT_TRUE(pumpMainThreadUntil([&] { return answer.calls > 0; }));
    EXPECT_EQ(answer.status, 0);
    EXPECT_EQ(services_.boxes, (std::vector<std::string>{"FACEBOOK_SENT_SUCCESS"}));
    bool posted = false;
    // The query is empty because the fields travel in the body. "Fire & Water" must arrive as
    // Fire%20%26%20Water, or its ampersand would end the message field early.
    for (const std::string& request : requestsHere())
        posted = posted || request == "POST me/feed ? | message=Fire%20%26%20Water&picture=https%3A%2F%2Fpictures.example%2Fp.png"
                                      "&link=https%3A%2F%2Fsocial.example%2Fapp%2F&access_token=T2";
    EXPECT_TRUE(posted) << ::testing::PrintToString(requestsHere());
}

TEST_F(FaceBookTest, RefusedShares)
{
    // The body is JSON inside a JSON string, hence the escaped quotes. Both refusals have status
    // 403, so the handler can tell them apart just by the code in the body.
    const std::string relogin = R"({"status":403,"body":"{\"error\":{\"code\":2500}}"})";
    const std::string other = R"({"status":403,"body":"{\"error\":{\"code\":200}}"})";
    struct Case {
        const char* what;
        std::string replies;
        int logins;  // new logins the share asks for
        int status;
        std::string box;
    };
    // A prepared reply serves one request. In the first row the post meets code 2500, a login
    // follows, and the repeated post gets the stub's normal answer: status 0. In the second row
    // the repeat meets 2500 again, and the share fails with no second login.
    const Case cases[] = {
        {"one log-in-again answer", relogin, 1, 0, "FACEBOOK_SENT_SUCCESS"},
        {"two log-in-again answers", relogin + "," + relogin, 1, 1, "FACEBOOK_SENT_FAIL"},
        {"another refusal", other, 0, 1, "FACEBOOK_SENT_FAIL"},
        {"a server error", R"({"status":500,"body":"oops"})", 0, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        services_.boxes.clear();
        // A stored token counts as being logged in, so the share is posted at once and a login in
        // this loop stems from the reply.
        config_.setString(cfgkey::social_net_FaceBookToken, "T3");
        server_->post("/control", R"({"graph":{"me/feed":[)" + c.replies + "]}}");
        EventLog failures({"event_social_net_connection_fail"});
        Answer answer;
        SocialManager::instance().post(shareRecord(), recordInto(answer));
        for (int login = 0; login < c.logins; ++login) {
            ASSERT_TRUE(pumpMainThreadUntil([&] { return !device_->waiting.empty(); }));
            loginSucceeds("T4");
        }
        ASSERT_TRUE(pumpMainThreadUntil([&] { return answer.calls > 0; }));
        EXPECT_TRUE(device_->waiting.empty()) << "no further login";
        EXPECT_EQ(answer.status, c.status);
        // Two refused posts in one share still make a single failure event.
        if (c.status == 1) {
            EXPECT_EQ(failures.names.size(), 1u);
        }
        // The const char* is wrapped in a string because == on two pointers would compare
        // addresses, not text.
        if (std::string(c.what) == "a server error") {
            EXPECT_EQ(answer.text, "some error");
        }
        EXPECT_EQ(services_.boxes, c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
        // A failed EXPECT doesn't end the loop, so a login left over here would otherwise be
        // answered in the next case.
        device_->waiting.clear();
    }
}

// The page id travels in message and the address in link. With an id the answer depends on
// me/likes; without one the link is looked up as an object first, and an object lacking a user
// name ends in "invalid link".
TEST_F(FaceBookTest, LikeChecks)
{
    struct Case {
        const char* what;
        std::string page;
        std::string link;
        std::string control;
        int status;
        std::string value;
        std::string text;
    };
    // A page that isn't liked is still an answered check: status 0 with value "false". Status 1 is
    // for a link that can't be resolved, and then the value stays empty.
    const Case cases[] = {
        {"liked page", "P7", "https://social.example/zo", "", 0, "true", ""},
        {"page not liked", "P7", "https://social.example/zo", R"({"graph":{"me/likes":[{"body":"{\"data\":[]}"}]}})", 0,
         "false", ""},
        {"page id with an empty link is judged by its likes", "P7", "",
         R"({"graph":{"me/likes":[{"body":"{\"data\":[]}"}]}})", 0, "false", ""},
        {"page object with a user name", "", "https://social.example/zo", "", 0, "true", ""},
        {"page object without one", "", "https://social.example/zo", R"({"graph":{"object":[{"body":"{\"id\":\"1\"}"}]}})",
         1, "", "invalid link"},
    };
    config_.setString(cfgkey::social_net_FaceBookToken, "T5");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty control relies on the stub's default answers, so a reply prepared by one case
        // must have been used up before the next.
        if (!c.control.empty())
            server_->post("/control", c.control);
        ShareInfo info;
        info.network = "facebook";
        info.action = "check_like";
        info.message = c.page;
        info.link = c.link;
        Answer answer;
        SocialManager::instance().post(info, recordInto(answer));
        ASSERT_TRUE(pumpMainThreadUntil([&] { return answer.calls > 0; }));
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.value, c.value);
        EXPECT_EQ(answer.text, c.text);
    }
}

TEST_F(FaceBookTest, AFailedSignInLogsOut)
{
    // A user id without a token still counts as logged out, so connect asks for a login, and the
    // id gives the failure something to erase.
    config_.setString(cfgkey::social_net_FaceBookUser, "U1");
    EventLog failures({"event_social_net_connection_fail", "event_social_net_id_received_fail"});
    Answer answer;
    SocialManager::instance().connect("facebook", recordInto(answer));
    ASSERT_EQ(device_->waiting.size(), 1u);
    SocialHandler* handler = device_->waiting.back();
    device_->waiting.clear();
    handler->loginFailed();
    EXPECT_EQ(answer.calls, 1);
    // The status is 0 here as well; the text "disconnected" sets this apart from a sign-in, which
    // reports an empty text.
    EXPECT_EQ(answer.status, 0);
    EXPECT_EQ(answer.text, "disconnected");
    EXPECT_EQ(config_.getString(cfgkey::social_net_FaceBookToken), "");
    EXPECT_EQ(config_.getString(cfgkey::social_net_FaceBookUser), "");
    EXPECT_GT(config_.getInt(cfgkey::facebook_last_logout), 0);
    // Both events have arrived without pumping, so loginFailed sends them itself, in this order.
    EXPECT_EQ(failures.names,
              (std::vector<std::string>{"event_social_net_connection_fail", "event_social_net_id_received_fail"}));
}

TEST_F(FaceBookTest, AppEventsGoToTheApplicationsActivities)
{
    IOSFacebookEvents events("APP1");
    events.logPurchase("pack_1", 1.99f);
    std::string sent;
    // The request is sent in the background, so the stub's log is read again on each round until
    // the post to APP1/activities shows up.
    ASSERT_TRUE(pumpMainThreadUntil([&] {
        for (const std::string& request : requestsHere())
            if (request.rfind("POST APP1/activities", 0) == 0)
                sent = request;
        return !sent.empty();
    }));
    // %5B is an encoded opening bracket: the events travel as a JSON array inside a form field.
    EXPECT_NE(sent.find("| event=CUSTOM_APP_EVENTS&custom_events=%5B"), std::string::npos) << sent;
    EXPECT_NE(sent.find("fb_mobile_purchase"), std::string::npos) << sent;
}

} // namespace
