#pragma once

#include <mutex>

// A non-recursive mutex: the thread that holds it must not lock it again.
class JMutex {
public:
    JMutex() = default;
    ~JMutex() = default;
    JMutex(const JMutex&) = delete;
    JMutex& operator=(const JMutex&) = delete;

    void lock() { mutex_.lock(); }
    void unlock() { mutex_.unlock(); }
    // True when the mutex was taken; false at once when another owner holds it.
    bool tryLock() { return mutex_.try_lock(); }

private:
    std::mutex mutex_;
};
