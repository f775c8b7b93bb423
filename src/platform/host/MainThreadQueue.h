#pragma once

#include <functional>

// Work handed to the main thread. Any thread posts; the main thread runs what
// was posted each time it drains the queue (the host loop drains it once per
// iteration; tests drain it by hand). Once closed, nothing posted runs any more
// and every waiter returns at once.
class MainThreadQueue {
public:
    // Appends the function; dropped when the queue is closed.
    static void post(std::function<void()> fn);
    // Runs the function on the main thread and waits until it has returned.
    // Called on the main thread it runs at once. Returns false, without the
    // function having run, when the queue is closed before it could run.
    static bool postAndWait(const std::function<void()>& fn);
    // Main thread: runs what was posted before this call started, in order.
    static void drain();
    // Drops what is pending, refuses further work and releases every waiter.
    static void close();
    // True on the thread that started the process.
    static bool isMainThread();
};
