#pragma once

#include "core/JMutex.h"

// Holds a mutex for the lifetime of the lock.
class JMutexLock {
public:
    explicit JMutexLock(JMutex& mutex) : mutex_(&mutex) { mutex_->lock(); }
    ~JMutexLock() { mutex_->unlock(); }
    JMutexLock(const JMutexLock&) = delete;
    JMutexLock& operator=(const JMutexLock&) = delete;

private:
    JMutex* mutex_;
};
