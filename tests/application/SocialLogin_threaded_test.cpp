/*
 * Runs the host's Facebook login from connectToFacebook to the handler's onConnected or
 * loginFailed, against a local stub server and a fake xdg-open. The outcome arrives through the
 * main-thread queue, so a test has to pump that queue before it reads the counts. The counts are
 * kept outside the handlers because a failed login deletes its handler. Other tests set the
 * companion's login states directly, parse callback requests and token answers, or stop a login
 * while it waits.
 */
#include "application/Application.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "core/Config.h"
#include "core/Trace.h"
#include "platform/FakeTools.h"
#include "platform/StderrCapture.h"
#include "platform/host/BundleInfo.h"
#include "platform/host/HostSocialLogin.h"
#include "platform/host/MainThreadQueue.h"
#include "platform/ios/IOSDeviceDelegate.h"
#include "platform/ios/iOSDevice.h"
#include "social/SocialHandler.h"
#include "social/SocialManager.h"
#include "support/HttpServerTest.h"
#include "support/MainThreadPump.h"
#include "support/TempDir.h"

namespace {

// The number deleted includes handlers that a test deletes itself, so it is read before such a
// delete or allows for it.
struct LoginCounts {
    int connected = 0;
    int failed = 0;
    int deleted = 0;
};

// One set of counts for the whole process, which outlives the handlers. It must be reset before
// each login that is measured.
LoginCounts& loginCounts()
{
    static LoginCounts counts;
    return counts;
}

class CountingSocialHandler : public SocialHandler {
public:
    explicit CountingSocialHandler(const std::string& action) : SocialHandler(ShareInfo{"facebook", "", "", "", action, "", ""}) {}
    ~CountingSocialHandler() override { ++loginCounts().deleted; }
    // The handler stays alive after a successful login, so the test that made it has to delete it.
    void onConnected() override { ++loginCounts().connected; }
    void loginFailed() override
    {
        ++loginCounts().failed;
        // The base version finishes the request and deletes this object. The count is therefore
        // raised first, and nothing may use the handler after this call.
        SocialHandler::loginFailed();
    }
};

class SocialLoginTest : public ServicesStubTest {
protected:
    void SetUp() override
    {
        ServicesStubTest::SetUp();
        // Outcomes are delivered on the thread bound here, which has to be the one that pumps the
        // queue.
        MainThreadQueue::instance().bindToCurrentThread();
        application_.setDocumentsRoot(documents_.path());
        application_.createConfig();
        Application::setInstance(&application_);
        SocialManager::instance();
        // The id given here comes back as client_id=12345 in the address handed to the browser.
        BundleInfo::setMain(std::make_shared<const BundleInfo>(BundleInfo::fromText(
            "<plist version=\"1.0\"><dict><key>FacebookAppID</key><string>12345</string></dict></plist>")));
        ::setenv("ZEMBLE_ORIN_LOGIN_URL", server_->url("/login").c_str(), 1);
        ::setenv("FAKE_TOOL_FETCH", "1", 1);
        // Sets the stub server to accept logins, since a test may have left it in a refusing mode.
        server_->post("/control", R"({"login": "allow"})");
        loginCounts() = LoginCounts();
        device_ = new iOSDevice(documents_.path());
        Device::setInstance(device_);
    }

    void TearDown() override
    {
        // The device goes first, while the application it was used with still exists. The raw
        // pointer is cleared too because it does not own the device.
        Device::setInstance(nullptr);
        device_ = nullptr;
        ::unsetenv("ZEMBLE_ORIN_LOGIN_URL");
        ::unsetenv("FAKE_TOOL_FETCH");
        BundleInfo::setMain(nullptr);
        Application::setInstance(nullptr);
    }

    bool waitForOutcome()
    {
        // Either outcome ends the wait, so the counts must be zero before the login starts;
        // otherwise an old result would end it at once.
        return pumpMainThreadUntil([] { return loginCounts().connected + loginCounts().failed > 0; });
    }

    Config& config() { return *application_.getConfig(); }

    TempDir documents_;
    // Separate from the documents, so that the trace file does not lie among the saved files.
    TempDir scratch_;
    Application application_;
    iOSDevice* device_ = nullptr;  // owned as the process-wide device
};

} // namespace

TEST_F(SocialLoginTest, AllowedLoginKeepsTheTokenOnlyInTheConfiguration)
{
    FakeTools tools({"xdg-open"});
    // Both the trace and the error output are recorded for the whole login, because the token must
    // appear in neither.
    ASSERT_TRUE(Trace::open(scratch_.file("trace.txt")));
    StderrCapture log;
    auto* handler = new CountingSocialHandler("connect");
    device_->connectToFacebook(handler);
    // The value is 1 while the browser has the focus and must be 0 again once the login has ended,
    // whether it succeeded or failed.
    EXPECT_EQ(config().getUInt("lost_focus_type"), 1u);
    ASSERT_TRUE(waitForOutcome());
    EXPECT_EQ(loginCounts().connected, 1);
    EXPECT_EQ(loginCounts().failed, 0);
    EXPECT_EQ(config().getUInt("lost_focus_type"), 0u);
    std::string token = config().getString("social_net_FaceBookToken");
    // rfind with position 0 can match only at the start, so this tests the prefix alone.
    ASSERT_EQ(token.rfind("TOKEN-", 0), 0u) << token;
    config().saveIfDirty();
    EXPECT_NE(TempDir::read(documents_.file("config.txt")).find("social_net_FaceBookToken"), std::string::npos);

    // The companion let go of the handler: a later state change reaches nobody.
    device_->companion()->sessionStateChanged(IOSDeviceDelegate::LoginState::Open, token);
    EXPECT_EQ(loginCounts().connected, 1);
    delete handler;

    // The trace is closed and the capture finished before either is read.
    Trace::close();
    std::string logged = log.finish();
    EXPECT_NE(logged.find("Facebook: User session found"), std::string::npos);
    EXPECT_EQ(logged.find(token), std::string::npos);
    std::string trace = TempDir::read(scratch_.file("trace.txt"));
    EXPECT_NE(trace.find("device open " + server_->url("/login/authorize")), std::string::npos) << trace;
    EXPECT_EQ(trace.find(token), std::string::npos);
    std::vector<std::string> runs = tools.runs();
    // The browser is started once. Its command line carries the challenge and the scope but not
    // the token, as other programs could read it there.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_NE(runs[0].find("code_challenge_method=S256"), std::string::npos);
    EXPECT_NE(runs[0].find("scope=publish_actions"), std::string::npos);
    EXPECT_NE(runs[0].find("client_id=12345"), std::string::npos);
    EXPECT_EQ(runs[0].find(token), std::string::npos);
}

TEST_F(SocialLoginTest, RefusedLoginsFail)
{
    FakeTools tools({"xdg-open"});
    // The first three are answers the stub server can be told to give. "no url" comes last because
    // the variable it removes is not set again within the loop.
    const char* const cases[] = {"deny", "badstate", "badtoken", "no url"};
    for (const char* outcome : cases) {
        SCOPED_TRACE(outcome);
        loginCounts() = LoginCounts();
        if (std::string(outcome) == "no url")
            ::unsetenv("ZEMBLE_ORIN_LOGIN_URL");
        else
            server_->post("/control", std::string(R"({"login": ")") + outcome + "\"}");
        // No pointer is kept, since a failed login deletes the handler.
        device_->connectToFacebook(new CountingSocialHandler("connect"));
        ASSERT_TRUE(waitForOutcome());
        EXPECT_EQ(loginCounts().failed, 1);
        EXPECT_EQ(loginCounts().connected, 0);
        EXPECT_EQ(loginCounts().deleted, 1);  // loginFailed finished the request
        EXPECT_EQ(config().getUInt("lost_focus_type"), 0u);
        EXPECT_EQ(config().getString("social_net_FaceBookToken"), "");
    }
}

TEST_F(SocialLoginTest, NoOpenerFailsTheLogin)
{
    // Without an opener the browser cannot be started. The handler must still hear of the failure
    // instead of waiting for an answer that cannot come.
    FakeTools tools({}, false);
    device_->connectToFacebook(new CountingSocialHandler("connect"));
    ASSERT_TRUE(waitForOutcome());
    EXPECT_EQ(loginCounts().failed, 1);
}

TEST_F(SocialLoginTest, CallFromAnotherThreadRunsOnTheMainThread)
{
    FakeTools tools({"xdg-open"});
    // Written by the calling thread and polled by this one, hence atomic.
    std::atomic<bool> returned{false};
    auto* handler = new CountingSocialHandler("connect");
    std::thread caller([&] {
        device_->connectToFacebook(handler);
        returned = true;
    });
    // The call from the other thread waits for work done on this one. Joining before pumping would
    // leave the two threads waiting for each other.
    ASSERT_TRUE(pumpMainThreadUntil([&] { return returned.load(); }));
    caller.join();
    // The login had started (on the main thread) before the caller went on.
    EXPECT_EQ(tools.waitForRuns(1).size(), 1u);
    ASSERT_TRUE(waitForOutcome());
    EXPECT_EQ(loginCounts().connected, 1);
    delete handler;
}

TEST_F(SocialLoginTest, CompanionFollowsTheLoginStates)
{
    IOSDeviceDelegate& companion = *device_->companion();
    // One login state sent to a handler with the given action, followed by the three counts
    // expected from it.
    struct Case {
        const char* action;
        IOSDeviceDelegate::LoginState state;
        int connected, failed, deleted;
    };
    // Closed finishes a "disconnect" request but leaves a "connect" one waiting. A failed login is
    // reported and deletes the handler, Open only reports, and Other changes nothing.
    const Case cases[] = {
        {"disconnect", IOSDeviceDelegate::LoginState::Closed, 0, 0, 1},
        {"connect", IOSDeviceDelegate::LoginState::Closed, 0, 0, 0},
        {"connect", IOSDeviceDelegate::LoginState::ClosedLoginFailed, 0, 1, 1},
        {"connect", IOSDeviceDelegate::LoginState::Open, 1, 0, 0},
        {"connect", IOSDeviceDelegate::LoginState::Other, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        loginCounts() = LoginCounts();
        auto* handler = new CountingSocialHandler(c.action);
        companion.setSocialHandler(handler);
        companion.sessionStateChanged(c.state, "t");
        EXPECT_EQ(loginCounts().connected, c.connected);
        EXPECT_EQ(loginCounts().failed, c.failed);
        EXPECT_EQ(loginCounts().deleted, c.deleted);
        // Handlers that the companion already finished must not be deleted a second time.
        if (c.deleted == 0)
            delete handler;
    }
    // A handler deleted before a late state change is not called.
    loginCounts() = LoginCounts();
    companion.setSocialHandler(new CountingSocialHandler("disconnect"));
    // Deleting the handler also clears the companion's pointer to it, so the two late states reach
    // nobody. The one deletion counted below is this one.
    delete companion.socialHandler();
    EXPECT_EQ(companion.socialHandler(), nullptr);
    companion.sessionStateChanged(IOSDeviceDelegate::LoginState::Closed, "");
    companion.sessionStateChanged(IOSDeviceDelegate::LoginState::Open, "t");
    EXPECT_EQ(loginCounts().deleted, 1);
    EXPECT_EQ(loginCounts().connected, 0);
}

TEST(HostSocialLoginReaders, CallbackRequestsAndChallenges)
{
    struct Case {
        const char* request;
        bool ok;
        const char* code;
        const char* state;
        const char* error;
    };
    // Only a GET of exactly /callback is accepted. "%2B" is decoded to "+", while "%zz" and the
    // cut-off "%4" spoil the request. A refusal by the server still parses: it gives an error text
    // and an empty code.
    const Case cases[] = {
        {"GET /callback?code=a%2Bb&state=s1 HTTP/1.1\r\nHost: x\r\n\r\n", true, "a+b", "s1", ""},
        {"GET /callback?error=access_denied&state=s HTTP/1.1\r\n\r\n", true, "", "s", "access_denied"},
        {"GET /callbackx?code=a HTTP/1.1\r\n\r\n", false, "", "", ""},
        {"POST /callback?code=a HTTP/1.1\r\n\r\n", false, "", "", ""},
        {"GET /callback?code=%zz HTTP/1.1\r\n\r\n", false, "", "", ""},
        {"GET /callback?code=%4 HTTP/1.1\r\n\r\n", false, "", "", ""},
        {"GET /favicon.ico HTTP/1.1\r\n\r\n", false, "", "", ""},
    };
    for (const Case& c : cases) {
        std::string code, state, error;
        EXPECT_EQ(HostSocialLogin::parseCallbackRequest(c.request, code, state, error), c.ok) << c.request;
        // The three outputs are compared only after success, so their content after a refused
        // request is left open.
        if (c.ok) {
            EXPECT_EQ(code, c.code);
            EXPECT_EQ(state, c.state);
            EXPECT_EQ(error, c.error);
        }
    }
    // The S256 challenge of the RFC 7636 example verifier.
    EXPECT_EQ(HostSocialLogin::codeChallenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
              "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
    std::string token;
    EXPECT_TRUE(HostSocialLogin::parseTokenAnswer(R"({"access_token": "abc", "token_type": "bearer"})", token));
    EXPECT_EQ(token, "abc");
    // The token has to be a JSON string; the number 5 is refused even though the key is there.
    EXPECT_FALSE(HostSocialLogin::parseTokenAnswer(R"({"access_token": 5})", token));
    EXPECT_FALSE(HostSocialLogin::parseTokenAnswer("not json", token));
}

// A login stopped while it waits for the browser (replaced, or at quit) ends
// its listener and delivers nothing afterwards.
TEST_F(SocialLoginTest, StoppedLoginDeliversNothing)
{
    ::unsetenv("FAKE_TOOL_FETCH");  // the browser never answers
    FakeTools tools({"xdg-open"});
    int outcomes = 0;
    {
        HostSocialLogin login(server_->url("/login"), "12345", "publish_actions",
                              [&outcomes](const HostSocialLogin::Outcome&) { ++outcomes; });
        login.start();
        // Waits until the browser has been started, so that the end of the block stops a login
        // that is already waiting.
        EXPECT_EQ(tools.waitForRuns(1).size(), 1u);
    }
    // Gives a late outcome 200 ms of pumping in which to arrive; without it, the zero below would
    // prove little.
    pumpMainThreadFor(std::chrono::milliseconds(200));
    EXPECT_EQ(outcomes, 0);
    // A bound that passes without an answer fails the login.
    HostSocialLogin bounded(server_->url("/login"), "12345", "publish_actions",
                            [&outcomes](const HostSocialLogin::Outcome& outcome) {
                                // Only a failure is counted, so any other outcome would leave the
                                // count at 0 and the wait below would not succeed.
                                if (outcome.state == HostSocialLogin::State::ClosedLoginFailed)
                                    ++outcomes;
                            },
                            std::chrono::milliseconds(300));
    bounded.start();
    EXPECT_TRUE(pumpMainThreadUntil([&outcomes] { return outcomes == 1; }));
}
