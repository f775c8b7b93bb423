/*
 * Two small threads exercise the start, stop, wait and lock calls of the base class: one counts in
 * a loop, the other sits on the mutex. The test thread uses the same object's lock, so both sides
 * compete for one mutex. Progress is awaited by polling with a limit.
 */
#include "threads/ofxThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Counts under the lock until stopped.
class Counter : public ofxThread {
public:
    // Waits here, not in the base class, because the running loop still uses `count_` and this
    // class's override. The wait also asks the loop to stop.
    ~Counter() override { waitForThread(); }

    int count()
    {
        // The result is not checked, which relies on the thread being started with blocking locks
        // (first argument true).
        lock();
        int value = count_;
        unlock();
        return value;
    }

protected:
    void threadedFunction() override
    {
        while (isThreadRunning()) {
            if (lock()) {
                ++count_;
                unlock();
            }
            std::this_thread::yield();
        }
    }

private:
    int count_ = 0;
};

// Holds the mutex until told to let go.
class Holder : public ofxThread {
public:
    ~Holder() override { waitForThread(); }
    std::atomic<bool> holding{false};
    std::atomic<bool> release{false};

protected:
    void threadedFunction() override
    {
        lock();
        holding = true;
        // Only `release` ends this loop, so it must be set before waiting for the thread, or the
        // wait never returns.
        while (!release)
            std::this_thread::yield();
        unlock();
    }
};

void waitUntil(const std::function<bool()>& done)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Running out of time is not reported here; the caller's next check fails instead.
    while (!done() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace

TEST(ofxThread, CountsUntilStoppedAndWaits)
{
    Counter counter;
    counter.startThread(true, false);
    EXPECT_TRUE(counter.isThreadRunning());
    waitUntil([&] { return counter.count() > 100; });
    EXPECT_GT(counter.count(), 100);

    counter.stopThread();
    EXPECT_FALSE(counter.isThreadRunning());
    // The running flag is already false, but the loop may still be in its last pass. The count is
    // final only after this wait.
    counter.waitForThread();
    int stopped = counter.count();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(counter.count(), stopped);
    EXPECT_FALSE(counter.isThreadRunning());

    // A stopped thread can be started again.
    counter.startThread(true, false);
    // The count carries on from the first run, so passing `stopped` proves the second one works.
    waitUntil([&] { return counter.count() > stopped; });
    EXPECT_GT(counter.count(), stopped);
    counter.waitForThread();
    EXPECT_FALSE(counter.isThreadRunning());
}

TEST(ofxThread, NonBlockingLockFailsWhileHeld)
{
    Holder holder;
    holder.startThread(false, false);
    waitUntil([&] { return holder.holding.load(); });
    ASSERT_TRUE(holder.holding);
    // Started with false as first argument, the lock gives up at once instead of waiting for the
    // holder.
    EXPECT_FALSE(holder.lock());
    holder.release = true;
    holder.waitForThread();
    EXPECT_TRUE(holder.lock());
    holder.unlock();
}

TEST(ofxThread, DestructorStopsARunningThread)
{
    auto counter = std::make_unique<Counter>();
    counter->startThread(true, false);
    waitUntil([&] { return counter->count() > 0; });
    counter.reset();
    SUCCEED();
}
