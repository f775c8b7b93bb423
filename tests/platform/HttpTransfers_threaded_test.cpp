/*
 * Sends real GETs to a local test server and checks the events each transfer delivers: a header,
 * pieces of data, then a finish or a failure. Every callback appends to a plain vector owned by
 * its test, without a lock, so the events have to arrive on the thread that runs the test. That
 * thread is pumped until the last recorded event closes the transfer. Cancelling and stopping are
 * checked by pumping on afterwards and seeing that nothing more is recorded.
 */
#include "platform/host/HttpTransfers.h"
#include "support/HttpServerTest.h"
#include "support/MainThreadPump.h"

#include <gtest/gtest.h>

namespace {

using Kind = HttpTransferEvent::Kind;

class HttpTransfersTest : public HttpServerTest {
protected:
    // Starts a GET and records its events.
    uint64_t get(HttpTransfers& transfers, const std::string& path, std::vector<HttpTransferEvent>& events,
                 std::vector<std::string> headers = {})
    {
        HostHttpRequest request;
        request.url = server_->url(path);
        request.headers = std::move(headers);
        return transfers.start(request, [&events](const HttpTransferEvent& event) { events.push_back(event); });
    }
    static bool ended(const std::vector<HttpTransferEvent>& events)
    {
        // The last event decides. An empty vector or one that ends in a header or data counts as
        // still running.
        return !events.empty() && (events.back().kind == Kind::Finish || events.back().kind == Kind::Failure);
    }
    static std::string body(const std::vector<HttpTransferEvent>& events)
    {
        // Joins the pieces in order of arrival, so the comparison with the expected bytes also
        // catches lost, repeated or swapped pieces.
        std::string all;
        for (const auto& event : events)
            if (event.kind == Kind::Data)
                all += event.data;
        return all;
    }

};

} // namespace

TEST_F(HttpTransfersTest, HeaderDataThenFinishInOrderOnTheMainThread)
{
    HttpTransfers transfers;
    std::vector<HttpTransferEvent> events;
    // Skipping the first 1000 of 300000 bytes leaves 299000, the last of them at index 299999.
    uint64_t id = get(transfers, "/bytes/300000", events, {"Range: bytes=1000-"});
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(pumpMainThreadUntil([&] { return ended(events); }));
    // How many pieces the data comes in is left open; one is the least.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front().kind, Kind::Header);
    EXPECT_EQ(events.front().status, 206);
    EXPECT_EQ(events.front().url, server_->url("/bytes/300000"));
    EXPECT_EQ(events.front().contentLength, "299000");
    EXPECT_EQ(events.front().contentRange, "bytes 1000-299999/300000");
    EXPECT_EQ(events.front().contentType, "application/octet-stream");
    EXPECT_EQ(events.back().kind, Kind::Finish);
    for (const auto& event : events)
        EXPECT_EQ(event.id, id);
    EXPECT_EQ(body(events), HttpTestServer::content(1000, 300000));
}

TEST_F(HttpTransfersTest, CutAndRefusedConnectionsFail)
{
    HttpTransfers transfers;
    std::vector<HttpTransferEvent> cut, refused, wrongScheme;
    get(transfers, "/cut/1000/5000", cut);
    HostHttpRequest request;
    // The test relies on nothing listening on this port.
    request.url = "http://127.0.0.1:1/";
    transfers.start(request, [&](const HttpTransferEvent& event) { refused.push_back(event); });
    request.url = "ftp://127.0.0.1/x";
    transfers.start(request, [&](const HttpTransferEvent& event) { wrongScheme.push_back(event); });
    ASSERT_TRUE(pumpMainThreadUntil([&] { return ended(cut) && ended(refused) && ended(wrongScheme); }));
    EXPECT_EQ(cut.front().kind, Kind::Header);
    EXPECT_EQ(cut.back().kind, Kind::Failure);
    EXPECT_FALSE(cut.back().error.empty());
    // No response ever began, so the failure is the only event, whereas the cut transfer has its
    // header first.
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].kind, Kind::Failure);
    EXPECT_FALSE(refused[0].error.empty());
    ASSERT_EQ(wrongScheme.size(), 1u);
    EXPECT_EQ(wrongScheme[0].kind, Kind::Failure);
}

TEST_F(HttpTransfersTest, CancelledConnectionIsSilentAndStopped)
{
    HttpTransfers transfers;
    std::vector<HttpTransferEvent> stalled, other;
    uint64_t id = get(transfers, "/stall/1000/100000", stalled);
    // Waiting for the first event makes sure the cancel meets a transfer that is under way.
    ASSERT_TRUE(pumpMainThreadUntil([&] { return !stalled.empty(); }));
    transfers.cancel(id);
    size_t seen = stalled.size();
    get(transfers, "/status/204", other);
    // The cancelled transfer reports no end, so its removal is seen through the active count.
    ASSERT_TRUE(pumpMainThreadUntil([&] { return ended(other) && transfers.activeCount() == 0; }));
    pumpMainThreadFor(std::chrono::milliseconds(50));
    EXPECT_EQ(stalled.size(), seen);
    transfers.cancel(id);  // twice, and unknown ids, are harmless
    transfers.cancel(12345);
}

TEST_F(HttpTransfersTest, StopAbortsAndRefusesNewWork)
{
    HttpTransfers transfers;
    std::vector<HttpTransferEvent> stalled;
    get(transfers, "/stall/10/100000", stalled);
    ASSERT_TRUE(pumpMainThreadUntil([&] { return !stalled.empty(); }));
    auto started = std::chrono::steady_clock::now();
    transfers.stop();
    // A stop that waited for the stalled response would exceed this bound.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    size_t seen = stalled.size();
    pumpMainThreadFor(std::chrono::milliseconds(20));
    EXPECT_EQ(stalled.size(), seen);
    std::vector<HttpTransferEvent> late;
    // An id of 0 tells the caller that the transfer was not accepted.
    EXPECT_EQ(get(transfers, "/status/200", late), 0u);
    transfers.stop();
}
