#include "platform/host/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <atomic>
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
    queue.post([&] { queue.post([&] { ++second; }); });
    queue.drain();
    EXPECT_EQ(second, 0);
    queue.drain();
    EXPECT_EQ(second, 1);
}
