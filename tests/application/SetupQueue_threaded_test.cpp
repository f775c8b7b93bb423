/*
 * Checks that no step is lost or repeated when one thread enqueues 2000 while another runs them.
 */
#include "application/SetupQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

class Counter : public SetupQueue<Counter> {
public:
    void step() { ++count; }
    int count = 0; // main thread only
};

} // namespace

TEST(SetupQueueThreads, EnqueueFromAnotherThreadWhileTheMainThreadRuns)
{
    Counter counter;
    std::atomic<bool> done{false};
    std::thread producer([&] {
        for (int i = 0; i < 2000; ++i)
            counter.enqueue(&Counter::step);
        done = true;
    });
    // Once done is seen, isEmpty covers every step queued.
    while (!done || !counter.isEmpty())
        counter.run(1);
    producer.join();
    EXPECT_EQ(counter.count, 2000);
}
