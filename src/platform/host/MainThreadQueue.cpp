#include "platform/host/MainThreadQueue.h"

namespace {

// Constructed during static initialisation, on the thread that starts the program.
MainThreadQueue& mainThreadQueueEarly = MainThreadQueue::instance();

} // namespace

MainThreadQueue& MainThreadQueue::instance()
{
    static MainThreadQueue* queue = new MainThreadQueue;  // outlives every thread
    return *queue;
}

MainThreadQueue::MainThreadQueue() : mainThread_(std::this_thread::get_id()) {}

void MainThreadQueue::bindToCurrentThread()
{
    std::lock_guard<std::mutex> lock(lock_);
    mainThread_ = std::this_thread::get_id();
}

bool MainThreadQueue::isMainThread() const
{
    std::lock_guard<std::mutex> lock(lock_);
    return std::this_thread::get_id() == mainThread_;
}

void MainThreadQueue::post(std::function<void()> fn)
{
    std::unique_lock<std::mutex> lock(lock_);
    if (closed_) {
        lock.unlock();
        return;  // `fn` is destroyed outside the lock
    }
    items_.push_back(Item{std::move(fn), nullptr});
}

bool MainThreadQueue::postAndWait(std::function<void()> fn)
{
    if (isMainThread()) {
        if (isClosed())
            return false;
        fn();
        return true;
    }
    auto waiter = std::make_shared<Waiter>();
    std::unique_lock<std::mutex> lock(lock_);
    if (closed_)
        return false;
    items_.push_back(Item{std::move(fn), waiter});
    finished_.wait(lock, [&] { return waiter->done || closed_; });
    return waiter->ran;
}

void MainThreadQueue::drain()
{
    std::deque<Item> batch;
    {
        std::lock_guard<std::mutex> lock(lock_);
        batch.swap(items_);
    }
    for (Item& item : batch) {
        if (isClosed())
            break;
        item.fn();
        if (item.waiter) {
            std::lock_guard<std::mutex> lock(lock_);
            item.waiter->ran = true;
            item.waiter->done = true;
            finished_.notify_all();
        }
    }
}

void MainThreadQueue::close()
{
    std::deque<Item> dropped;
    {
        std::lock_guard<std::mutex> lock(lock_);
        closed_ = true;
        dropped.swap(items_);
        finished_.notify_all();
    }
}

bool MainThreadQueue::isClosed() const
{
    std::lock_guard<std::mutex> lock(lock_);
    return closed_;
}
