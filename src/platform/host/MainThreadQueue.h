#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// Work handed to the main thread by other threads (the set-up thread, sound
// loaders, HTTP replies). The frame loop drains it once per iteration. While
// the application is being set up on its own thread the queue is held: a
// drain then runs only what the set-up thread itself waits for, and everything
// else (replies, store answers, device callbacks, which all reach the
// application) stays queued in order until the hold is released. Closing it at
// quit releases every waiter at once.
class MainThreadQueue {
public:
    // The process-wide queue; its main thread is the one that started the program.
    static MainThreadQueue& instance();

    MainThreadQueue();
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    // Makes the calling thread the main thread.
    void bindToCurrentThread();
    bool isMainThread() const;

    // Runs `fn` on the main thread at its next drain; dropped once closed.
    void post(std::function<void()> fn);
    // Runs `fn` on the main thread and waits for it: at once when called there.
    // False, without running it, once the queue is closed (also while waiting).
    bool postAndWait(std::function<void()> fn);
    // Main thread: runs what was posted before this call started (while held,
    // only the set-up thread's waited-for work).
    void drain();
    // Holds the queue from now until `release`; work posted with postAndWait
    // by the thread named with `exemptFromHold` still runs (that thread is
    // blocked meanwhile, so the work cannot race it).
    void hold();
    void exemptFromHold(std::thread::id waiter);
    void release();
    bool isHeld() const;
    // Refuses further work and releases every waiter; pending work is dropped.
    void close();
    bool isClosed() const;

private:
    struct Waiter {
        bool done = false;
        bool ran = false;
    };
    struct Item {
        std::function<void()> fn;
        std::shared_ptr<Waiter> waiter;
        std::thread::id poster;
    };
    // Under the lock: whether a drain of the held queue runs `item`.
    bool runsWhileHeld(const Item& item) const;

    mutable std::mutex lock_;
    std::condition_variable finished_;
    std::deque<Item> items_;
    bool closed_ = false;
    bool held_ = false;
    std::thread::id exempt_;
    std::thread::id mainThread_;
};
