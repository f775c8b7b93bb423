/*
 * Exercises a queue that carries work from other threads to the thread that drains it. The test's
 * own thread makes each queue and calls drain, so it plays the main thread, while workers either
 * post work and go on or wait until it has run. Plain results such as the order vectors need no
 * lock, because the queued work that writes them runs inside drain on the thread that reads them.
 */
#include "platform/host/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

TEST(MainThreadQueue, RunsPostedWorkOnTheMainThreadInOrder)
{
    MainThreadQueue queue;
    std::vector<int> order;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            queue.post([&order, i] { order.push_back(i); });
    });
    // With the worker finished, all 100 items are queued, so one drain must run the lot.
    worker.join();
    queue.drain();
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(order[static_cast<size_t>(i)], i);
}

TEST(MainThreadQueue, PostAndWaitRunsOnMainAndReturnsAfter)
{
    MainThreadQueue queue;
    EXPECT_TRUE(queue.isMainThread());
    int ranHere = 0;
    EXPECT_TRUE(queue.postAndWait([&] { ++ranHere; })); // on the main thread: at once
    EXPECT_EQ(ranHere, 1);

    std::atomic<bool> returned{false};
    std::atomic<bool> result{false};
    std::thread::id ranOn;
    std::thread worker([&] {
        EXPECT_FALSE(queue.isMainThread());
        result = queue.postAndWait([&] { ranOn = std::this_thread::get_id(); });
        returned = true;
    });
    // The worker is blocked until its work has run, so this thread must keep draining; joining
    // first would hang both.
    while (!returned) {
        queue.drain();
        std::this_thread::yield();
    }
    worker.join();
    EXPECT_TRUE(result);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(MainThreadQueue, CloseReleasesWaitersWithoutRunning)
{
    MainThreadQueue queue;
    std::atomic<int> ran{0};
    std::vector<std::thread> waiters;
    std::atomic<int> falseAnswers{0};
    for (int i = 0; i < 4; ++i)
        waiters.emplace_back([&] {
            if (!queue.postAndWait([&] { ++ran; }))
                ++falseAnswers;
        });
    // Gives the waiters time to block inside postAndWait. One that comes late gets false as well,
    // so the counts below hold either way.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    queue.close();
    for (std::thread& t : waiters)
        t.join();
    queue.drain();
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(falseAnswers, 4);
    EXPECT_FALSE(queue.postAndWait([&] { ++ran; }));
    queue.post([&] { ++ran; });
    queue.drain();
    EXPECT_EQ(ran, 0);
}

TEST(MainThreadQueue, DrainRunsOnlyWhatWasPostedBefore)
{
    MainThreadQueue queue;
    int second = 0;
    // The inner post happens while drain is already running, so it must be left for the next
    // drain; otherwise work that posts itself again could keep drain from returning.
    queue.post([&] { queue.post([&] { ++second; }); });
    queue.drain();
    EXPECT_EQ(second, 0);
    queue.drain();
    EXPECT_EQ(second, 1);
}

// While set-up runs the queue is held: replies from other threads wait, in
// order, while what the set-up thread itself waits for still runs.
TEST(MainThreadQueue, HeldQueueRunsOnlyTheSetUpThreadsWaitsUntilReleased)
{
    MainThreadQueue queue;
    queue.hold();
    std::vector<std::string> order;
    std::atomic<int> posted{0};
    std::atomic<bool> replierReturned{false};
    std::thread replier([&] {
        queue.post([&] { order.push_back("reply 1"); });
        queue.post([&] { order.push_back("reply 2"); });
        ++posted;
        // A reply whose thread waits for it waits for the release too.
        queue.postAndWait([&] { order.push_back("waited reply"); });
        replierReturned = true;
    });
    // Both replies must be queued before set-up starts, or their place in the final order would be
    // open.
    while (posted == 0)
        std::this_thread::yield();

    std::atomic<bool> setupReturned{false};
    std::thread setup([&] {
        queue.postAndWait([&] { order.push_back("set-up"); });
        queue.post([&] { order.push_back("set-up's own post"); });
        setupReturned = true;
    });
    queue.exemptFromHold(setup.get_id());
    while (!setupReturned) {
        queue.drain();
        std::this_thread::yield();
    }
    setup.join();
    // Time for the replier to reach its wait, so that the next drain would show a held item
    // slipping through.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    queue.drain();
    EXPECT_EQ(order, std::vector<std::string>{"set-up"});
    EXPECT_FALSE(replierReturned);
    EXPECT_TRUE(queue.isHeld());

    queue.release();
    EXPECT_FALSE(queue.isHeld());
    while (!replierReturned) {
        queue.drain();
        std::this_thread::yield();
    }
    replier.join();
    // The held work in the order it came (the last two came from two threads at once).
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 3),
              (std::vector<std::string>{"set-up", "reply 1", "reply 2"}));
    // Compared as a set, since either thread may have queued its item first.
    EXPECT_EQ(std::set<std::string>(order.begin() + 3, order.end()),
              (std::set<std::string>{"waited reply", "set-up's own post"}));
}
