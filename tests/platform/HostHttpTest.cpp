/*
 * Sends requests through HostHttp::exchange to the fixture's server_ and checks what comes back,
 * both when an exchange completes and when it fails or is aborted. The replied flag decides how to
 * read a reply: the failing cases expect no body. The last test needs no server and checks the
 * texts HostCurl makes for status codes and logged addresses.
 */
#include "platform/host/HostCurl.h"
#include "platform/host/HostHttp.h"
#include "support/HttpServerTest.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

using HostHttpTest = HttpServerTest;

} // namespace

TEST_F(HostHttpTest, SendsMethodHeadersAndExactBody)
{
    HostHttpRequest request;
    request.method = "PUT";
    request.url = server_->url("/echo?q=1");
    request.headers = {"X-One: 1", "Content-Type: text/plain"};
    // The length is given because a plain literal would end at the zero byte and send one byte
    // instead of three.
    request.body = std::string("a\0b", 3);
    request.sendBody = true;
    HostHttpReply reply = HostHttp::exchange(request);
    ASSERT_TRUE(reply.replied) << reply.error;
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.url, request.url);
    EXPECT_EQ(reply.contentType, "text/plain");
    EchoReply echo = EchoReply::parse(reply.body);
    ASSERT_TRUE(echo.valid);
    EXPECT_EQ(echo.method, "PUT");
    EXPECT_EQ(echo.target, "/echo?q=1");
    EXPECT_EQ(echo.body, std::string("a\0b", 3));
    EXPECT_EQ(echo.header("X-One"), std::vector<std::string>{"1"});
    // libcurl can add an Expect header to an upload by itself, so its absence has to be checked at
    // the receiving end.
    EXPECT_TRUE(echo.header("Expect").empty());
}

TEST_F(HostHttpTest, BinaryBodyArrivesWhole)
{
    HostHttpRequest request;
    request.url = server_->url("/bytes/70000");
    HostHttpReply reply = HostHttp::exchange(request);
    ASSERT_TRUE(reply.replied);
    EXPECT_EQ(reply.body, HttpTestServer::content(0, 70000));
}

TEST_F(HostHttpTest, FailureCarriesCurlText)
{
    HostHttpRequest request;
    request.url = server_->url("/cut/10/1000");
    HostHttpReply reply = HostHttp::exchange(request);
    EXPECT_FALSE(reply.replied);
    EXPECT_TRUE(reply.body.empty());
    EXPECT_FALSE(reply.error.empty());

    // libcurl can read local files through this scheme, so the exchange must fail even for a file
    // that exists.
    request.url = "file:///etc/passwd";
    reply = HostHttp::exchange(request);
    EXPECT_FALSE(reply.replied);
    EXPECT_TRUE(reply.body.empty());
}

TEST_F(HostHttpTest, AbortEndsAStalledExchangeSoon)
{
    std::atomic<bool> abort{false};
    HostHttpRequest request;
    request.url = server_->url("/stall/10/1000");
    auto started = std::chrono::steady_clock::now();
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        abort = true;
    });
    HostHttpReply reply = HostHttp::exchange(request, &abort);
    // The thread writes to abort by reference and must end before that local does; destroying it
    // unjoined would terminate the test program.
    stopper.join();
    EXPECT_FALSE(reply.replied);
    // The flag is set after about 300 ms, which leaves the exchange some 1500 ms to notice it.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1800));
}

TEST(HostCurlTest, ReasonPhrasesAndLogUrls)
{
    EXPECT_EQ(HostCurl::reasonPhrase(404), "Not Found");
    EXPECT_EQ(HostCurl::reasonPhrase(201), "Created");
    EXPECT_EQ(HostCurl::reasonPhrase(299), "");
    EXPECT_EQ(HostCurl::urlForLog("http://h/p?sig=1#f"), "http://h/p");
    // The cut falls at whichever of ? and # comes first, here the #.
    EXPECT_EQ(HostCurl::urlForLog("http://h/p#f?x"), "http://h/p");
    EXPECT_EQ(HostCurl::urlForLog("http://h/p"), "http://h/p");
}
