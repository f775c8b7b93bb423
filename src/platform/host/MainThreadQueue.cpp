#include "platform/host/MainThreadQueue.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace {

struct MainThreadQueueWaiter {
    bool done = false;
    bool ran = false;
};

struct MainThreadQueueState {
    std::mutex mutex;
    std::condition_variable finished;
    std::deque<MainThreadQueue::Task> tasks;
    bool closed = false;
};

MainThreadQueueState& mainThreadQueueState()
{
    static MainThreadQueueState* state = new MainThreadQueueState;  // outlives every thread
    return *state;
}

// Static initialisation runs on the thread that starts the program.
const std::thread::id mainThreadQueueMainId = std::this_thread::get_id();

} // namespace

void MainThreadQueue::post(Task task)
{
    MainThreadQueueState& s = mainThreadQueueState();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (s.closed) {
        lock.unlock();
        return;  // the task is destroyed outside the lock
    }
    s.tasks.push_back(std::move(task));
}

bool MainThreadQueue::postAndWait(Task task)
{
    if (isMainThread()) {
        {
            std::lock_guard<std::mutex> lock(mainThreadQueueState().mutex);
            if (mainThreadQueueState().closed)
                return false;
        }
        task();
        return true;
    }
    MainThreadQueueState& s = mainThreadQueueState();
    auto waiter = std::make_shared<MainThreadQueueWaiter>();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (s.closed)
        return false;
    s.tasks.push_back([waiter, task = std::move(task)] {
        task();
        MainThreadQueueState& state = mainThreadQueueState();
        std::lock_guard<std::mutex> inner(state.mutex);
        waiter->ran = true;
        waiter->done = true;
        state.finished.notify_all();
    });
    s.finished.wait(lock, [&] { return waiter->done || s.closed; });
    return waiter->ran;
}

void MainThreadQueue::drain()
{
    MainThreadQueueState& s = mainThreadQueueState();
    std::deque<Task> batch;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        batch.swap(s.tasks);
    }
    for (Task& task : batch)
        task();
}

void MainThreadQueue::close()
{
    MainThreadQueueState& s = mainThreadQueueState();
    std::deque<Task> dropped;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.closed = true;
        dropped.swap(s.tasks);
        s.finished.notify_all();
    }
}

bool MainThreadQueue::isMainThread()
{
    return std::this_thread::get_id() == mainThreadQueueMainId;
}
