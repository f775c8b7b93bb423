/*
 * Checks that JMutex keeps other threads out while a JMutexLock holds it and lets them in
 * afterwards.
 */
#include "core/JMutex.h"
#include "core/JMutexLock.h"

#include <gtest/gtest.h>

#include <thread>

TEST(JMutex, TryLockFromAnotherThread)
{
    JMutex mutex;
    // Starts as true, so the later false must come from the thread's failed attempt.
    bool taken = true;
    {
        JMutexLock lock(mutex);
        std::thread other([&] { taken = mutex.tryLock(); });
        // Joined inside the block, while the lock is still held.
        other.join();
    }
    EXPECT_FALSE(taken);

    std::thread other([&] {
        taken = mutex.tryLock();
        if (taken)
            mutex.unlock();
    });
    other.join();
    EXPECT_TRUE(taken);
}

TEST(JMutex, GuardsSharedData)
{
    JMutex mutex;
    int counter = 0;
    auto work = [&] {
        for (int i = 0; i < 10000; ++i) {
            JMutexLock lock(mutex);
            ++counter;
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(counter, 20000);
}
