/*
 * Runs a virtual body on a std::thread whose handle is kept under controlMutex_, while an atomic
 * flag tells the body when to end. Starting, waiting and destroying move the handle out under that
 * lock and pass it to finish after releasing it, so a body that itself needs controlMutex_ can
 * still end while another thread joins it.
 */
#include "threads/ofxThread.h"

#include <cstdio>

namespace of_thread_detail {

void say(const char* line)
{
    std::printf("ofxThread: %s\n", line);
    std::fflush(stdout);
}

} // namespace of_thread_detail

ofxThread::~ofxThread()
{
    threadRunning = false;
    std::thread old;
    {
        std::lock_guard<std::mutex> guard(controlMutex_);
        old = std::move(thread_);
    }
    finish(old);
}

void ofxThread::finish(std::thread& thread)
{
    if (!thread.joinable())
        return;
    // A thread cannot join itself, so a body that gets here on its own thread is detached and runs
    // on.
    if (thread.get_id() == std::this_thread::get_id())
        thread.detach();
    else
        thread.join();
}

void ofxThread::startThread(bool blockingMode, bool verboseMode)
{
    std::thread old;
    {
        std::lock_guard<std::mutex> guard(controlMutex_);
        if (threadRunning) {
            if (verbose)
                of_thread_detail::say("thread already running");
            return;
        }
        old = std::move(thread_);
    }
    // A body that was stopped may still be returning: let it end first.
    finish(old);

    std::lock_guard<std::mutex> guard(controlMutex_);
    // Checked again: another caller may have started a thread while the lock was released for the
    // join.
    if (threadRunning)
        return;
    blocking = blockingMode;
    verbose = verboseMode;
    threadRunning = true;
    thread_ = std::thread([this] { threadedFunction(); });
    if (verboseMode)
        of_thread_detail::say("thread started");
}

void ofxThread::stopThread()
{
    if (threadRunning.exchange(false) && verbose)
        of_thread_detail::say("thread stopped");
}

void ofxThread::waitForThread(bool stop)
{
    if (stop)
        stopThread();
    std::thread old;
    {
        std::lock_guard<std::mutex> guard(controlMutex_);
        old = std::move(thread_);
    }
    if (old.joinable() && verbose)
        of_thread_detail::say("waiting for thread to stop");
    finish(old);
    std::lock_guard<std::mutex> guard(controlMutex_);
    // A joinable handle here belongs to a thread started during the wait, whose flag must stay
    // set.
    if (!thread_.joinable())
        threadRunning = false;
}

bool ofxThread::lock()
{
    if (blocking) {
        mutex_.lock();
        return true;
    }
    if (mutex_.try_lock())
        return true;
    if (verbose)
        of_thread_detail::say("mutex busy - already locked");
    return false;
}

void ofxThread::unlock()
{
    mutex_.unlock();
}
