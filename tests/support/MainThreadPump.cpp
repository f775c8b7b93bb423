/*
 * Runs the main-thread queue from the test until a condition holds or time runs out, sleeping
 * briefly between rounds.
 */
#include "support/MainThreadPump.h"

#include "platform/host/MainThreadQueue.h"
#include "support/TestBounds.h"

#include <thread>

namespace {

bool pumpUntilDeadline(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
        // Draining comes before both checks, so even a zero limit runs the queue once and a
        // condition met by that last round still counts.
        MainThreadQueue::instance().drain();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace

bool pumpMainThreadUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    return pumpUntilDeadline(done, scaledBound(limit));
}

void pumpMainThreadFor(std::chrono::milliseconds time)
{
    pumpUntilDeadline([] { return false; }, time);
}
