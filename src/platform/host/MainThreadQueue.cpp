#include "platform/host/MainThreadQueue.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// One function waiting in the queue. A waiter's task may be given up by its
// waiter (after a close) only while it has not started; `started` and
// `abandoned` are guarded by the queue mutex.
struct MainThreadTask {
    std::function<void()> fn;
    bool waited = false;
    bool started = false;
    bool abandoned = false;
    bool done = false;
};

struct MainThreadState {
    std::mutex mutex;
    std::condition_variable finished;
    std::deque<std::shared_ptr<MainThreadTask>> tasks;
    bool closed = false;
};

// Never destroyed, so that objects destroyed at exit can still close it and
// threads still running then can still post to it.
MainThreadState& mainThreadState()
{
    static MainThreadState* state = new MainThreadState();
    return *state;
}

// Static initialisation runs on the thread that starts the process.
const std::thread::id mainThreadId = std::this_thread::get_id();

} // namespace

void MainThreadQueue::post(std::function<void()> fn)
{
    MainThreadState& state = mainThreadState();
    auto task = std::make_shared<MainThreadTask>();
    task->fn = std::move(fn);
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.closed)
        state.tasks.push_back(std::move(task));
}

bool MainThreadQueue::postAndWait(const std::function<void()>& fn)
{
    if (isMainThread()) {
        fn();
        return true;
    }
    MainThreadState& state = mainThreadState();
    auto task = std::make_shared<MainThreadTask>();
    task->fn = fn;
    task->waited = true;
    std::unique_lock<std::mutex> lock(state.mutex);
    if (state.closed)
        return false;
    state.tasks.push_back(task);
    state.finished.wait(lock, [&] { return task->done || (state.closed && !task->started); });
    if (task->done)
        return true;
    task->abandoned = true;
    return false;
}

void MainThreadQueue::drain()
{
    MainThreadState& state = mainThreadState();
    std::deque<std::shared_ptr<MainThreadTask>> batch;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        batch.swap(state.tasks);
    }
    for (const auto& task : batch) {
        {
            std::lock_guard<std::mutex> lock(state.mutex);
            if (task->abandoned || state.closed)
                return;
            task->started = true;
        }
        task->fn();
        if (task->waited) {
            std::lock_guard<std::mutex> lock(state.mutex);
            task->done = true;
            state.finished.notify_all();
        }
    }
}

void MainThreadQueue::close()
{
    MainThreadState& state = mainThreadState();
    std::deque<std::shared_ptr<MainThreadTask>> dropped;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        state.closed = true;
        dropped.swap(state.tasks);
        state.finished.notify_all();
    }
}

bool MainThreadQueue::isMainThread()
{
    return std::this_thread::get_id() == mainThreadId;
}
