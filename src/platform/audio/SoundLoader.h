#pragma once

#include "threads/ofxThread.h"

#include <atomic>

class SoundInfo;

// A short-lived thread that makes one library entry's sound and, when asked,
// plays it once. Two loaders of one entry make one sound between them.
class SoundLoader : public ofxThread {
public:
    SoundLoader(SoundInfo* entry, bool playAfterLoading) : entry_(entry), playAfterLoading_(playAfterLoading) {}
    ~SoundLoader() override;

    // True once the work has ended, whichever way.
    bool isFinished() const { return finished_.load(std::memory_order_acquire); }

protected:
    void threadedFunction() override;

private:
    void load();

    SoundInfo* entry_;
    bool playAfterLoading_;
    std::atomic<bool> finished_{false};
};
