#pragma once

#include <atomic>
#include <mutex>
#include <thread>

// A worker thread that runs threadedFunction, with a mutex for the data it shares.
//
// The running flag is set by startThread and cleared by stopThread or
// waitForThread; bodies that loop check isThreadRunning. A derived class whose
// body uses its own members calls waitForThread in its destructor: this base's
// destructor also stops and joins, but by then the derived part is gone.
class ofxThread {
public:
    ofxThread() = default;
    virtual ~ofxThread();
    ofxThread(const ofxThread&) = delete;
    ofxThread& operator=(const ofxThread&) = delete;

    // Starts threadedFunction on a new thread unless one runs. In blocking mode
    // lock waits for the mutex; otherwise it fails at once when the mutex is busy.
    // Verbose mode prints what the thread does.
    void startThread(bool blocking = true, bool verbose = true);
    // Clears the running flag; the body ends when it next checks it. Safe to call
    // from the body itself.
    void stopThread();
    // Optionally clears the running flag, then waits until the body has returned.
    void waitForThread(bool stop = true);
    bool isThreadRunning() const { return threadRunning; }

    bool lock();
    void unlock();

protected:
    virtual void threadedFunction() {}

    std::atomic<bool> threadRunning{false};
    std::atomic<bool> blocking{true};
    std::atomic<bool> verbose{false};

private:
    // Joins `thread` unless it is the calling thread (which is left to finish).
    static void finish(std::thread& thread);

    std::mutex mutex_;
    // Guards thread_: starts and waits may come from several threads.
    std::mutex controlMutex_;
    std::thread thread_;
};
