#pragma once

#include "core/JMutex.h"
#include "core/JMutexLock.h"
#include "utils/ofUtils.h"

#include <cstdint>
#include <list>

// Member-function steps of `Owner` that any thread appends and the main thread
// runs under a time budget. The lock is held only to add, peek and remove a
// step, never while one runs, so a step may queue further steps.
template <class Owner>
class SetupQueue {
public:
    using Step = void (Owner::*)();

    virtual ~SetupQueue() = default;

    // With the synchronous flag the step runs at once on the calling thread.
    void enqueue(Step step)
    {
        if (synchronous_) {
            (static_cast<Owner*>(this)->*step)();
            return;
        }
        JMutexLock lock(queueLock_);
        steps_.push_back(step);
    }

    // Runs steps until `budgetMillis` have passed (at least one; a budget of 0
    // runs them all). True when steps remain.
    bool run(uint64_t budgetMillis)
    {
        unsigned long long start = ofGetSystemTime();
        for (;;) {
            Step step = nullptr;
            {
                JMutexLock lock(queueLock_);
                if (steps_.empty())
                    break;
                step = steps_.front();
            }
            (static_cast<Owner*>(this)->*step)();
            {
                JMutexLock lock(queueLock_);
                steps_.pop_front();
            }
            if (ofGetSystemTime() - start >= budgetMillis && budgetMillis != 0)
                break;
        }
        JMutexLock lock(queueLock_);
        return !steps_.empty();
    }

    virtual bool isEmpty()
    {
        JMutexLock lock(queueLock_);
        return steps_.empty();
    }

    void setSynchronous(bool synchronous) { synchronous_ = synchronous; }

private:
    JMutex queueLock_;
    bool synchronous_ = false;
    std::list<Step> steps_;
};
