/*
 * Puts the form queue under load from two threads and checks that nothing is lost, doubled or
 * reordered, then that stopping does not wait for a stalled reply. The main thread releases the
 * senders burst by burst and pumps until each burst is answered and the request thread has
 * stopped, so the next burst has to start it again. The server's log then serves as the record of
 * what was sent.
 */
#include "platform/host/HttpTransfers.h"
#include "platform/host/MainThreadQueue.h"
#include "resources/ofxHttpUtils.h"
#include "support/HttpTestServer.h"
#include "support/MainThreadPump.h"
#include "support/RecordingHttpListener.h"

#include <atomic>
#include <gtest/gtest.h>
#include <sstream>
#include <map>
#include <thread>

TEST(HttpUtilsThreads, FormsFromTwoThreadsArriveOnceInOrderAcrossRestarts)
{
    HttpTestServer server;
    ASSERT_TRUE(server.running());
    HttpTransfers transfers;
    ofxHttpUtils utils(transfers);
    RecordingHttpListener listener;

    constexpr int kBursts = 12;
    constexpr int kPerBurst = 12;  // per thread: 2 x 12 x 12 = 288 forms, plus 12 below
    // Starts below the first burst number, so both senders wait until the main thread sets round
    // 0.
    std::atomic<int> burst{-1};
    auto sender = [&](char tag) {
        // Runs on through the bursts, so each thread numbers its forms 0 to 143.
        int sent = 0;
        for (int b = 0; b < kBursts; ++b) {
            while (burst.load() < b)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            for (int i = 0; i < kPerBurst; ++i) {
                HttpForm form;
                form.action = server.url(std::string("/echo?t=") + tag);
                form.method = HttpForm::kFieldsInQuery;
                form.addFormField("i", std::to_string(sent++));
                form.listener = &listener;
                utils.addForm(form);
            }
        }
    };
    std::thread a(sender, 'a');
    std::thread b(sender, 'b');
    int stops = 0;
    for (int round = 0; round < kBursts; ++round) {
        burst = round;
        // Both senders together: 24 calls after round 0 and 288 after round 11.
        size_t expected = static_cast<size_t>((round + 1) * kPerBurst * 2);
        ASSERT_TRUE(pumpMainThreadUntil([&] { return listener.calls.size() == expected; }));
        // No sender adds anything until `burst` moves on, so the queue is empty and the request
        // thread can run out.
        if (pumpMainThreadUntil([&] { return !utils.isThreadRunning(); }))
            ++stops;
    }
    a.join();
    b.join();
    for (int i = 0; i < 12; ++i)
        utils.addUrl(server.url("/echo?t=c&i=" + std::to_string(i)), &listener);
    // The 288 forms of the senders plus these 12.
    ASSERT_TRUE(pumpMainThreadUntil([&] { return listener.calls.size() == 300; }));
    ASSERT_TRUE(pumpMainThreadUntil([&] { return !utils.isThreadRunning(); }));
    // Leaves room for two rounds in which the stop was not seen, while still requiring many
    // restarts.
    EXPECT_GE(stops, 10);

    // The server saw each form once, and each thread's forms in its order.
    std::istringstream log(server.log());
    std::string method, target, range;
    std::map<char, int> next;
    int total = 0;
    while (log >> method >> target >> range) {
        // "/echo?t=" is eight characters long, so index 8 is the sender's letter.
        char tag = target[8];
        std::string index = target.substr(target.find("&i=") + 3);
        // A counter for each letter, starting at 0: a lost, repeated or overtaken form breaks the
        // match at its place.
        EXPECT_EQ(index, std::to_string(next[tag]++)) << target;
        ++total;
    }
    EXPECT_EQ(total, 300);
    for (const auto& call : listener.calls)
        EXPECT_TRUE(call.onMainThread && !call.error);
}

TEST(HttpUtilsThreadsDeathTest, QuitWhileAFormStallsEndsQuickly)
{
    // In this style the child runs the test program afresh instead of going on from a fork, which
    // matters where threads may already exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child waits until the stalling request is in the server's log, so the stop really meets
    // a transfer under way. It closes the main thread's queue before stopping, and exits with 0 if
    // the stop took under two seconds, no listener was called and the thread has ended. The inner
    // block destroys the server and the listener before exit.
    EXPECT_EXIT(
        {
            bool ok = false;
            {
                HttpTestServer server;
                RecordingHttpListener listener;
                httpUtils.addUrl(server.url("/stall/10/100000"), &listener);
                // A second form waits in the queue behind it.
                httpUtils.addUrl(server.url("/echo"), &listener);
                pumpMainThreadUntil([&] { return server.log().find("/stall/") != std::string::npos; });
                auto started = std::chrono::steady_clock::now();
                MainThreadQueue::instance().close();
                httpUtils.stop();
                bool quick = std::chrono::steady_clock::now() - started < std::chrono::seconds(2);
                ok = quick && listener.calls.empty() && !httpUtils.isThreadRunning();
            }
            exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
