#include "application/SetupQueue.h"
#include "platform/host/HostClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

class Steps : public SetupQueue<Steps> {
public:
    void slow()
    {
        order.push_back("slow");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    void quick() { order.push_back("quick"); }
    void queuesMore()
    {
        order.push_back("queuesMore");
        enqueue(&Steps::late);
    }
    void late() { order.push_back("late"); }

    std::vector<std::string> order;
};

} // namespace

TEST(SetupQueue, BudgetsAndOrder)
{
    Steps steps;
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_FALSE(steps.run(14));

    // A step longer than the budget is the only step of its frame.
    steps.enqueue(&Steps::slow);
    steps.enqueue(&Steps::quick);
    EXPECT_TRUE(steps.run(14));
    EXPECT_EQ(steps.order, std::vector<std::string>{"slow"});
    EXPECT_FALSE(steps.run(14));

    // A budget of 0 empties the queue; a step queued by a step runs after
    // those queued before it.
    steps.order.clear();
    steps.enqueue(&Steps::queuesMore);
    steps.enqueue(&Steps::quick);
    steps.enqueue(&Steps::quick);
    EXPECT_FALSE(steps.run(0));
    EXPECT_EQ(steps.order, (std::vector<std::string>{"queuesMore", "quick", "quick", "late"}));
    EXPECT_TRUE(steps.isEmpty());

    // Synchronous: at once on the caller.
    steps.order.clear();
    steps.setSynchronous(true);
    steps.enqueue(&Steps::quick);
    EXPECT_EQ(steps.order, std::vector<std::string>{"quick"});
    EXPECT_TRUE(steps.isEmpty());
}
