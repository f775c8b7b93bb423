/*
 * Checks that work handed over by another thread runs on the main thread in the order it was
 * posted, and that a caller can block until its task is done. The main thread has to pump or drain
 * the queue for that to happen. Closing the queue releases blocked callers with a false result and
 * drops their tasks.
 */
#include "platform/host/MainThreadQueue.h"
#include "support/MainThreadPump.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

TEST(MainThreadQueue, WaitersRunOnTheMainThreadInOrder)
{
    EXPECT_TRUE(MainThreadQueue::isMainThread());
    std::vector<int> order;  // touched on the main thread only
    std::atomic<int> returned{0};
    std::thread worker([&] {
        EXPECT_FALSE(MainThreadQueue::isMainThread());
        for (int i = 0; i < 50; ++i) {
            // Each turn queues an even number without waiting, then an odd one with waiting, so
            // the result must read 0, 1, 2 and so on to 99.
            MainThreadQueue::post([&order, i] { order.push_back(i * 2); });
            bool ran = MainThreadQueue::postAndWait([&order, i] {
                EXPECT_TRUE(MainThreadQueue::isMainThread());
                order.push_back(i * 2 + 1);
            });
            EXPECT_TRUE(ran);
            ++returned;
        }
    });
    // The main thread must pump before it joins: joining first would leave the worker waiting for
    // a task that nobody runs.
    ASSERT_TRUE(pumpMainThreadUntil([&] { return returned.load() == 50; }));
    worker.join();
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(order[i], i);

    bool ranHere = false;
    // On the main thread itself the task has to run at once, since waiting for the queue would
    // block the thread that empties it.
    EXPECT_TRUE(MainThreadQueue::postAndWait([&] { ranHere = true; }));
    EXPECT_TRUE(ranHere);
}

TEST(MainThreadQueueDeathTest, CloseReleasesWaitersWithoutRunningThem)
{
    // The body runs in a child process, so the closed queue does not affect other tests. This
    // style starts the test program anew for it, which suits code with threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The pause gives the waiter time to queue its task before the close. The child exits with 0
    // only if the wait returned false and neither the queued nor the later task ran; the starting
    // value -1 matches neither outcome.
    EXPECT_EXIT(
        {
            std::atomic<bool> ran{false};
            std::atomic<int> result{-1};
            std::thread waiter([&] { result = MainThreadQueue::postAndWait([&] { ran = true; }) ? 1 : 0; });
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            MainThreadQueue::close();
            waiter.join();
            MainThreadQueue::drain();
            bool lateRan = false;
            MainThreadQueue::post([&] { lateRan = true; });
            MainThreadQueue::drain();
            exit(result == 0 && !ran && !lateRan ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
