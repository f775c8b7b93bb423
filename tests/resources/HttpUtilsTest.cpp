/*
 * Drives ofxHttpUtils against a local echo server and compares what the server received with what
 * the listener heard. Forms and plain URLs go through a queue served by a request thread, while
 * sendRequest starts a transfer at once through HttpTransfers. Both deliver their replies on the
 * main thread, so a test must pump that thread to see any, which waitForCalls does. Replies to
 * queued forms arrive in the order the forms were added, and the tests rely on this to match them
 * by index.
 */
#include "platform/host/HttpTransfers.h"
#include "core/Trace.h"
#include "resources/ofxHttpUtils.h"
#include "support/HttpServerTest.h"
#include "support/MainThreadPump.h"
#include "support/RecordingHttpListener.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace {

class HttpUtilsTest : public HttpServerTest {
protected:
    // Pumps instead of just blocking, because the request thread's listener calls are run by the
    // main thread.
    void TearDown() override
    {
        // Let the request thread finish before it is destroyed.
        EXPECT_TRUE(pumpMainThreadUntil([&] { return !utils.isThreadRunning(); }));
    }

    // Builds a form that reports to the fixture's listener, with its fields in the given order,
    // which is the order they are sent in.
    HttpForm form(const std::string& path, int method, std::vector<std::pair<std::string, std::string>> fields)
    {
        HttpForm f;
        f.action = server_->url(path);
        f.method = method;
        f.listener = &listener;
        for (const auto& [name, value] : fields)
            f.addFormField(name, value);
        return f;
    }
    bool waitForCalls(size_t count)
    {
        // Accepts more calls than asked for, so a test that must rule out extra ones checks the
        // exact size afterwards.
        return pumpMainThreadUntil([&] { return listener.calls.size() >= count; });
    }

    // Declared before `utils`, which is built from it and must be destroyed first. The listener is
    // destroyed before both, which is one more reason for TearDown to wait.
    HttpTransfers transfers;
    ofxHttpUtils utils{transfers};
    RecordingHttpListener listener;
};

} // namespace

TEST_F(HttpUtilsTest, FormsSendTheirFieldsAsTheMethodSays)
{
    struct Case {
        std::string path;
        int method;
        std::vector<std::pair<std::string, std::string>> fields;
        std::string verb, target, body;
    };
    const std::vector<std::pair<std::string, std::string>> ab = {{"a", "1"}, {"b", "2"}};
    // Method 1 puts the fields in the query, 2 in the body, 3 in both, and 0 drops them and sends
    // a GET. A path that already has a query is continued with "&", so "/echo?x" becomes
    // "/echo?x&a=1&b=2". Values are sent unescaped, as "x&y= z" shows.
    const Case cases[] = {
        {"/echo?x", 1, ab, "GET", "/echo?x&a=1&b=2", ""},
        {"/echo", 1, ab, "GET", "/echo?a=1&b=2", ""},
        {"/echo", 1, {}, "GET", "/echo", ""},
        {"/echo?q", 1, {}, "GET", "/echo?q", ""},
        {"/echo", 2, ab, "POST", "/echo", "a=1&b=2"},
        {"/echo", 3, ab, "POST", "/echo?a=1&b=2", "a=1&b=2"},
        {"/echo", 0, ab, "GET", "/echo", ""},
        {"/echo", 2, {{"v", "x&y= z"}}, "POST", "/echo", "v=x&y= z"},
        {"/echo", 2, {}, "POST", "/echo", ""},
    };
    for (const Case& c : cases)
        utils.addForm(form(c.path, c.method, c.fields));
    ASSERT_TRUE(waitForCalls(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].target + " " + cases[i].body);
        const auto& call = listener.calls[i];
        EXPECT_FALSE(call.error);
        EXPECT_EQ(call.response.status, 200);
        EchoReply echo = EchoReply::parse(call.response.responseBody);
        ASSERT_TRUE(echo.valid);
        EXPECT_EQ(echo.method, cases[i].verb);
        EXPECT_EQ(echo.target, cases[i].target);
        EXPECT_EQ(echo.body, cases[i].body);
        // The reply names the address really requested, with the fields that were added to the
        // query.
        EXPECT_EQ(call.response.url, server_->url(cases[i].target));
    }
}

TEST_F(HttpUtilsTest, StatusReplyErrorAndBinaryBody)
{
    utils.addUrl(server_->url("/status/404"), &listener);
    // Nothing is expected to listen on this port, so the connection itself fails.
    HttpForm refused;
    refused.action = "http://127.0.0.1:1/echo?k=v";
    refused.method = 1;
    refused.listener = &listener;
    refused.addFormField("a", "1");
    utils.addForm(refused);
    utils.addUrl(server_->url("/bytes/5000"), &listener);
    ASSERT_TRUE(waitForCalls(3));

    const auto& notFound = listener.calls[0];
    // A 404 is a complete exchange: `error` marks a transfer that failed, not a status the server
    // chose.
    EXPECT_FALSE(notFound.error);
    EXPECT_EQ(notFound.response.status, 404);
    EXPECT_EQ(notFound.response.reasonForStatus, "Not Found");
    EXPECT_EQ(notFound.response.contentType, "text/plain");

    const auto& failed = listener.calls[1];
    EXPECT_TRUE(failed.error);
    // No server answered, so this 400 is the status given to a failed transfer.
    EXPECT_EQ(failed.response.status, 400);
    // On failure the address is the form's own action, without the "a=1" that its method would
    // have added.
    EXPECT_EQ(failed.response.url, refused.action);
    EXPECT_TRUE(failed.response.responseBody.empty());
    EXPECT_TRUE(failed.response.binaryResponseBody.empty());
    EXPECT_TRUE(failed.response.contentType.empty());
    EXPECT_FALSE(failed.response.reasonForStatus.empty());

    const auto& binary = listener.calls[2];
    std::string expected = HttpTestServer::content(0, 5000);
    // Makes sure the content holds a zero byte, so that equality below proves the body is not cut
    // at one.
    ASSERT_NE(expected.find('\0'), std::string::npos);
    EXPECT_EQ(binary.response.responseBody, expected);
    EXPECT_EQ(std::string(binary.response.binaryResponseBody.begin(), binary.response.binaryResponseBody.end()),
              expected);
}

TEST_F(HttpUtilsTest, ListenersRunOnTheMainThreadBeforeTheNextFormIsSent)
{
    std::vector<std::string> logsSeen;
    // Takes a copy of the server's log at the moment of each call; a log read after the test would
    // hold all four requests and prove nothing about order.
    listener.onCall = [&](const RecordingHttpListener::Call&) { logsSeen.push_back(server_->log()); };
    for (int i = 0; i < 4; ++i)
        utils.addUrl(server_->url("/echo?n=" + std::to_string(i)), &listener);
    ASSERT_TRUE(waitForCalls(4));
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(listener.calls[i].onMainThread);
        EXPECT_NE(logsSeen[i].find("/echo?n=" + std::to_string(i)), std::string::npos);
        // During call 0 the log has "n=0" but not yet "n=1": the next form waits until the
        // listener has returned.
        EXPECT_EQ(logsSeen[i].find("/echo?n=" + std::to_string(i + 1)), std::string::npos) << logsSeen[i];
    }
}

TEST_F(HttpUtilsTest, ImmediateRequestsSendHeadersAndBodiesAsGiven)
{
    // Includes the port, since the same text is expected back in the Host header.
    std::string host = "127.0.0.1:" + std::to_string(server_->port());
    utils.sendRequest(ofxHttpUtils::kPost, host, "/echo", {{"content-type", "application/atom+xml"}, {"x-ms-a", "1"}},
                      "<entry/>", &listener, "http://");
    // Immediate requests do not queue behind one another, so waiting after each one fixes its
    // index in the listener's calls.
    ASSERT_TRUE(waitForCalls(1));
    // The length is given because a string built from the bare literal would end at its first zero
    // byte.
    utils.sendRequest(ofxHttpUtils::kPut, host, "/echo?p=1", {{"CONTENT-TYPE", "application/xml"}},
                      std::string("\0\0x\0", 4), &listener, "http://");
    ASSERT_TRUE(waitForCalls(2));
    utils.sendRequest(ofxHttpUtils::kHead, host, "/status/204", {}, "", &listener, "http://");
    ASSERT_TRUE(waitForCalls(3));
    // A method number that is not supported: no request leaves and no call comes.
    utils.sendRequest(3, host, "/echo?never", {}, "", &listener, "http://");
    // Without a listener the request is still sent, but nobody is told of the reply.
    utils.sendRequest(ofxHttpUtils::kGet, host, "/echo?nobody", {}, "", nullptr, "http://");
    utils.sendRequest(ofxHttpUtils::kDelete, host, "/echo", {{"Host", "example.test"}}, "", &listener, "http://");
    ASSERT_TRUE(waitForCalls(4));
    // The request without a listener adds no call to wait for, so its end is seen through the
    // transfer count. The short pump after it gives an unwanted fifth call time to show up.
    pumpMainThreadUntil([&] { return transfers.activeCount() == 0; });
    pumpMainThreadFor(std::chrono::milliseconds(50));
    ASSERT_EQ(listener.calls.size(), 4u);

    EchoReply atom = EchoReply::parse(listener.calls[0].response.responseBody);
    EXPECT_EQ(atom.method, "POST");
    // The lower-case "content-type" takes the place of the default type, so one value arrives.
    EXPECT_EQ(atom.header("Content-Type"), std::vector<std::string>{"application/atom+xml"});
    EXPECT_EQ(atom.header("Host"), std::vector<std::string>{host});
    EXPECT_EQ(atom.header("x-ms-a"), std::vector<std::string>{"1"});
    EXPECT_EQ(atom.body, "<entry/>");

    EchoReply put = EchoReply::parse(listener.calls[1].response.responseBody);
    EXPECT_EQ(put.method, "PUT");
    EXPECT_EQ(put.target, "/echo?p=1");
    // The upper-case spelling does not replace the default, so "text/plain" is sent along with it.
    EXPECT_EQ(put.header("Content-Type"), (std::vector<std::string>{"application/xml", "text/plain"}));
    EXPECT_EQ(put.body, std::string("\0\0x\0", 4));

    EXPECT_EQ(listener.calls[2].response.status, 204);
    EXPECT_TRUE(listener.calls[2].response.responseBody.empty());

    EchoReply removal = EchoReply::parse(listener.calls[3].response.responseBody);
    EXPECT_EQ(removal.method, "DELETE");
    // A Host given by the caller replaces the one made from the address instead of joining it.
    EXPECT_EQ(removal.header("Host"), std::vector<std::string>{"example.test"});

    for (const auto& call : listener.calls)
        EXPECT_TRUE(call.onMainThread);
    std::string log = server_->log();
    EXPECT_EQ(log.find("/echo?never"), std::string::npos);
    EXPECT_NE(log.find("GET /echo?nobody"), std::string::npos);
}

TEST_F(HttpUtilsTest, AListenerThatHasGoneHearsNothingNorDoesOneMadeInItsPlace)
{
    std::string host = "127.0.0.1:" + std::to_string(server_->port());
    // An optional reuses its own storage, so the second listener gets the address of the first. A
    // check by pointer alone would take it for the old one.
    std::optional<RecordingHttpListener> screen;
    screen.emplace();
    utils.addUrl(server_->url("/echo?queued"), &*screen);
    utils.sendRequest(ofxHttpUtils::kGet, host, "/echo?immediate", {}, "", &*screen, "http://");
    screen.reset();
    screen.emplace();  // a new listener at the same address
    // Queued behind "/echo?queued", so its reply shows that the earlier form has already been
    // dealt with.
    utils.addUrl(server_->url("/echo?after"), &listener);
    ASSERT_TRUE(waitForCalls(1));
    // The immediate request is outside the queue and needs the transfer count to tell that it has
    // ended.
    ASSERT_TRUE(pumpMainThreadUntil([&] { return transfers.activeCount() == 0 && !utils.isThreadRunning(); }));
    pumpMainThreadFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(screen->calls.empty());
    ASSERT_EQ(listener.calls.size(), 1u);
    EXPECT_NE(listener.calls[0].response.url.find("/echo?after"), std::string::npos);
    std::string log = server_->log();
    // Both requests still reached the server: a listener that goes away silences its replies and
    // does not cancel the sending.
    EXPECT_NE(log.find("/echo?queued"), std::string::npos);
    EXPECT_NE(log.find("/echo?immediate"), std::string::npos);
}

TEST_F(HttpUtilsTest, TraceNamesEachExchangeWithoutItsQuery)
{
    TempDir dir;
    ASSERT_TRUE(Trace::open(dir.file("trace.txt")));
    // The secret is in a field here and reaches the query through method 1; the next request has
    // it in the address itself.
    HttpForm signedForm = form("/echo?x", 1, {{"sig", "secret"}});
    utils.addForm(signedForm);
    ASSERT_TRUE(waitForCalls(1));
    std::string host = "127.0.0.1:" + std::to_string(server_->port());
    utils.sendRequest(ofxHttpUtils::kPut, host, "/status/201?token=secret", {}, "x", &listener, "http://");
    ASSERT_TRUE(waitForCalls(2));
    HttpForm refused;
    refused.action = "http://127.0.0.1:1/a?k=secret";
    refused.listener = &listener;
    utils.addForm(refused);
    ASSERT_TRUE(waitForCalls(3));
    // Closed before reading, so that the lines compared are all in the file.
    Trace::close();
    std::string trace = TempDir::read(dir.file("trace.txt"));
    // Each line has the verb, the address up to its "?" and the status. The refused form sets no
    // method and is traced as a GET, with the 400 of a failed transfer.
    EXPECT_EQ(trace, "http GET " + server_->url("/echo") + " 200\n" + "http PUT " + server_->url("/status/201") +
                         " 201\n" + "http GET http://127.0.0.1:1/a 400\n");
    EXPECT_EQ(trace.find("secret"), std::string::npos);
}
