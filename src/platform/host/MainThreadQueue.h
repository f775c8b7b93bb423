#pragma once

#include <functional>

// Work handed to the main thread by other threads (the mixer's callback thread,
// loaders, the set-up thread). The host loop drains it once per iteration.
class MainThreadQueue {
public:
    using Task = std::function<void()>;

    // Appends a task; any thread. Dropped once the queue is closed.
    static void post(Task task);
    // Runs the task on the main thread and waits for it. On the main thread it
    // runs at once. False, without running it, once the queue is closed.
    static bool postAndWait(Task task);
    // Main thread: runs the tasks posted before the call, oldest first.
    static void drain();
    // Drops what is queued and wakes every waiter; later posts are dropped.
    static void close();
    static bool isMainThread();
};
