#include "platform/host/HostCurl.h"
#include "platform/host/HostHttp.h"
#include "platform/host/HttpTransfers.h"
#include "support/HttpTestServer.h"
#include "support/MainThreadPump.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr size_t kMiB = 1024 * 1024;

// A plain and an https transfer server on the loopback address; the handles
// trust the https one's certificate while the suite runs.
class HttpLimitsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder_ = new TempDir();
        plain_ = new HttpTestServer();
        tls_ = new HttpTestServer("http_test_server.py", folder_->path());
        HostCurl::setTrustedCertificatesForTesting(folder_->file("cert.pem"));
    }
    static void TearDownTestSuite()
    {
        HostCurl::setTrustedCertificatesForTesting("");
        delete tls_;
        delete plain_;
        delete folder_;
    }
    void SetUp() override
    {
        ASSERT_TRUE(plain_->running());
        ASSERT_TRUE(tls_->running());
    }

    static inline TempDir* folder_ = nullptr;
    static inline HttpTestServer* plain_ = nullptr;
    static inline HttpTestServer* tls_ = nullptr;
};

struct Outcome {
    bool ok = false;
    std::string body;
    std::string error;
};

Outcome throughExchange(const HostHttpRequest& request)
{
    HostHttpReply reply = HostHttp::exchange(request);
    return {reply.replied && reply.status == 200, reply.body, reply.error};
}

Outcome throughTransfers(const HostHttpRequest& request)
{
    HttpTransfers transfers;
    Outcome outcome;
    bool ended = false;
    int status = 0;
    transfers.start(request, [&](const HttpTransferEvent& event) {
        switch (event.kind) {
        case HttpTransferEvent::Kind::Header: status = event.status; break;
        case HttpTransferEvent::Kind::Data: outcome.body += event.data; break;
        case HttpTransferEvent::Kind::Finish: outcome.ok = status == 200; ended = true; break;
        case HttpTransferEvent::Kind::Failure:
            // The body stays as the transfer handed it over before failing.
            outcome.error = event.error;
            ended = true;
            break;
        }
    });
    EXPECT_TRUE(pumpMainThreadUntil([&] { return ended; }, std::chrono::seconds(60)));
    return outcome;
}

std::string escaped(const std::string& url)
{
    std::string out;
    for (char c : url) {
        if (c == ':' || c == '/' || c == '?' || c == '&' || c == '=') {
            static const char* digits = "0123456789ABCDEF";
            out += '%';
            out += digits[static_cast<unsigned char>(c) >> 4];
            out += digits[c & 15];
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

// Redirects keep to the request's rule and count; reply bodies keep to the
// request's limit, through both the blocking exchange and the connections.
TEST_F(HttpLimitsTest, RedirectsAndReplySizesKeepToTheirLimits)
{
    struct Case {
        const char* what;
        std::string url;
        size_t limit;
        size_t bodySize;   // expected when it succeeds
        std::string body;  // expected when not empty
        std::string error; // a part of the expected error; "" when it succeeds
    };
    const std::vector<Case> cases = {
        {"https to plain http is refused", tls_->url("/redirect?to=" + escaped(plain_->url("/bytes/10"))),
         HostHttpRequest::kDefaultReplyLimit, 0, "", "redirect from https to " + plain_->url("/bytes/10") + " refused"},
        {"https to https is followed", tls_->url("/hops/1"), HostHttpRequest::kDefaultReplyLimit, 7, "arrived", ""},
        {"plain loopback to https elsewhere is refused",
         plain_->url("/redirect?to=" + escaped("https://example.invalid/x?token=1")),
         HostHttpRequest::kDefaultReplyLimit, 0, "",
         "redirect from plain http to https://example.invalid/x refused"},
        {"loopback to loopback is followed, five times", plain_->url("/hops/5"), HostHttpRequest::kDefaultReplyLimit, 7,
         "arrived", ""},
        {"a sixth redirect is refused", plain_->url("/hops/6"), HostHttpRequest::kDefaultReplyLimit, 0, "",
         "Maximum (5) redirects"},
        {"9 MiB announced is refused", plain_->url("/bytes/9437184"), HostHttpRequest::kDefaultReplyLimit, 0, "",
         "reply too large"},
        {"9 MiB unannounced is refused", plain_->url("/bytes/9437184?nolength=1"),
         HostHttpRequest::kDefaultReplyLimit, 0, "", "reply too large"},
        {"8 MiB is kept", plain_->url("/bytes/8388608?nolength=1"), HostHttpRequest::kDefaultReplyLimit, 8 * kMiB, "",
         ""},
        {"a 9 MiB file download with its own limit is kept", plain_->url("/bytes/9437184"), 2147483647, 9 * kMiB, "",
         ""},
    };
    for (const Case& c : cases) {
        HostHttpRequest request;
        request.url = c.url;
        request.replyLimit = c.limit;
        for (int path = 0; path < 2; ++path) {
            SCOPED_TRACE(std::string(c.what) + (path == 0 ? " (exchange)" : " (connection)"));
            Outcome outcome = path == 0 ? throughExchange(request) : throughTransfers(request);
            if (c.error.empty()) {
                EXPECT_TRUE(outcome.ok) << outcome.error;
                EXPECT_EQ(outcome.body.size(), c.bodySize);
                if (!c.body.empty()) {
                    EXPECT_EQ(outcome.body, c.body);
                } else if (outcome.body.size() == c.bodySize) {
                    EXPECT_TRUE(outcome.body == HttpTestServer::content(0, c.bodySize));
                }
            } else {
                EXPECT_FALSE(outcome.ok);
                EXPECT_NE(outcome.error.find(c.error), std::string::npos) << outcome.error;
                // The exchange drops a partial body; a connection hands over
                // what arrived before the failure, never more than the limit.
                if (path == 0) {
                    EXPECT_TRUE(outcome.body.empty());
                }
                EXPECT_LE(outcome.body.size(), c.limit);
                EXPECT_TRUE(outcome.body == HttpTestServer::content(0, outcome.body.size()));
            }
        }
    }
}

// Plain http goes to this machine only, through both the blocking exchange and
// the connections: any other http address fails at once with the reason
// naming its host. The plain server stands as every request's http proxy
// (the loopback hosts excepted), so a request that left would show in its log.
TEST_F(HttpLimitsTest, PlainHttpGoesToThisMachineOnly)
{
    // Set while the case runs, the variables as they were afterwards.
    struct ProxyEnvironment {
        explicit ProxyEnvironment(const std::string& proxy)
        {
            set("http_proxy", proxy.c_str());
            set("no_proxy", "127.0.0.1,localhost,::1");
        }
        ~ProxyEnvironment()
        {
            for (const auto& [name, value] : saved) {
                if (value)
                    ::setenv(name.c_str(), value->c_str(), 1);
                else
                    ::unsetenv(name.c_str());
            }
        }
        void set(const char* name, const char* value)
        {
            const char* before = std::getenv(name);
            saved.emplace_back(name, before != nullptr ? std::optional<std::string>(before) : std::nullopt);
            ::setenv(name, value, 1);
        }
        std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    } proxy(plain_->url(""));
    const std::string port = std::to_string(plain_->port());
    struct Case {
        std::string url;
        std::string host;  // the refused host named in the error; "" when sent
    };
    const std::vector<Case> cases = {
        {"http://127.0.0.1:" + port + "/bytes/10", ""},
        {"http://localhost:" + port + "/bytes/10", ""},
        {"HTTP://LocalHost:" + port + "/bytes/10", ""},
        {tls_->url("/bytes/10"), ""},
        {"http://zo.invalid/bytes/10", "zo.invalid"},
        {"http://zo.invalid:" + port + "/bytes/10?token=1", "zo.invalid"},
        {"HTTP://ZO.Invalid/bytes/10", "ZO.Invalid"},
        {"zo.invalid/bytes/10", "zo.invalid"},
        {"http://127.0.0.1@zo.invalid/bytes/10", "zo.invalid"},
        {"http://127.0.0.1.zo.invalid/bytes/10", "127.0.0.1.zo.invalid"},
    };
    for (const Case& c : cases) {
        HostHttpRequest request;
        request.url = c.url;
        for (int path = 0; path < 2; ++path) {
            SCOPED_TRACE(c.url + (path == 0 ? " (exchange)" : " (connection)"));
            const std::string seenBefore = plain_->log();
            Outcome outcome = path == 0 ? throughExchange(request) : throughTransfers(request);
            if (c.host.empty()) {
                EXPECT_TRUE(outcome.ok) << outcome.error;
                EXPECT_EQ(outcome.body.size(), 10u);
            } else {
                EXPECT_FALSE(outcome.ok);
                EXPECT_EQ(outcome.error, "plain http to " + c.host + " refused: it may go to this machine only");
                EXPECT_TRUE(outcome.body.empty());
                EXPECT_EQ(plain_->log(), seenBefore) << "a request was sent";
            }
        }
    }
}
