#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

// Runs work on a thread of its own, for tests that ask whether a lock is free
// at some moment: the work takes the lock; `finishedWithin` tells whether it
// got through in time (a lock held by the asking thread keeps it waiting until
// that thread lets go). Joined when destroyed, so destroy it after the lock
// can have been released.
class OtherThread {
public:
    explicit OtherThread(std::function<void()> work)
        : thread_([this, work = std::move(work)] {
              work();
              done_.store(true);
          })
    {
    }
    ~OtherThread() { thread_.join(); }
    OtherThread(const OtherThread&) = delete;
    OtherThread& operator=(const OtherThread&) = delete;

    bool finishedWithin(std::chrono::milliseconds limit) const
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done_.load()) {
            if (std::chrono::steady_clock::now() >= end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

private:
    std::atomic<bool> done_{false};
    std::thread thread_;
};
