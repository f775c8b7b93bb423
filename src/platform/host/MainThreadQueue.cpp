/*
 * Keeps a locked list of callables that other threads add to and the main thread runs in drain().
 * postAndWait() attaches a shared Waiter to its item and sleeps on finished_ until drain() marks
 * it done or close() ends the wait. hold() narrows a drain to the waited-for items of one exempt
 * thread, and close() is final, as nothing resets closed_.
 */
#include "platform/host/MainThreadQueue.h"

namespace {

// Static initialisation runs on the thread that starts the program.
MainThreadQueue& mainThreadQueueAtStart = MainThreadQueue::instance();

} // namespace

MainThreadQueue& MainThreadQueue::instance()
{
    static MainThreadQueue queue;
    return queue;
}

MainThreadQueue::MainThreadQueue() : mainThread_(std::this_thread::get_id()) {}

void MainThreadQueue::bindToCurrentThread()
{
    std::lock_guard<std::mutex> guard(lock_);
    mainThread_ = std::this_thread::get_id();
}

bool MainThreadQueue::isMainThread() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return mainThread_ == std::this_thread::get_id();
}

void MainThreadQueue::post(std::function<void()> fn)
{
    if (!fn)
        return;
    std::lock_guard<std::mutex> guard(lock_);
    if (closed_)
        return;
    items_.push_back(Item{std::move(fn), nullptr, std::this_thread::get_id()});
}

bool MainThreadQueue::postAndWait(std::function<void()> fn)
{
    if (!fn)
        return false;
    std::unique_lock<std::mutex> guard(lock_);
    if (closed_)
        return false;
    // Waiting for a drain would block the thread that drains, so the call runs directly, unlocked
    // because it may use the queue itself.
    if (mainThread_ == std::this_thread::get_id()) {
        guard.unlock();
        fn();
        return true;
    }
    // Shared, because a waiter released by close() can return while drain() still holds its item.
    auto waiter = std::make_shared<Waiter>();
    items_.push_back(Item{std::move(fn), waiter, std::this_thread::get_id()});
    finished_.wait(guard, [&] { return waiter->done || closed_; });
    return waiter->ran;
}

void MainThreadQueue::drain()
{
    // Items run with lock_ released, so they may post; what they post waits for the next drain.
    std::deque<Item> batch;
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (!held_) {
            batch.swap(items_);
        } else {
            // The held work keeps its order for the release.
            std::deque<Item> kept;
            for (Item& item : items_)
                (runsWhileHeld(item) ? batch : kept).push_back(std::move(item));
            items_.swap(kept);
        }
    }
    for (Item& item : batch) {
        {
            // Work still listed when the queue closed does not run.
            std::lock_guard<std::mutex> guard(lock_);
            if (closed_)
                break;
        }
        item.fn();
        if (item.waiter) {
            std::lock_guard<std::mutex> guard(lock_);
            item.waiter->ran = true;
            item.waiter->done = true;
            finished_.notify_all();
        }
    }
}

bool MainThreadQueue::runsWhileHeld(const Item& item) const
{
    // A default-constructed id names no thread, so without an exemption nothing runs while held.
    return item.waiter != nullptr && exempt_ != std::thread::id() && item.poster == exempt_;
}

void MainThreadQueue::hold()
{
    std::lock_guard<std::mutex> guard(lock_);
    held_ = true;
    // A new hold forgets the old exemption, so exemptFromHold() has to follow it.
    exempt_ = std::thread::id();
}

void MainThreadQueue::exemptFromHold(std::thread::id waiter)
{
    std::lock_guard<std::mutex> guard(lock_);
    exempt_ = waiter;
}

void MainThreadQueue::release()
{
    std::lock_guard<std::mutex> guard(lock_);
    held_ = false;
    exempt_ = std::thread::id();
}

bool MainThreadQueue::isHeld() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return held_;
}

void MainThreadQueue::close()
{
    std::lock_guard<std::mutex> guard(lock_);
    closed_ = true;
    items_.clear();
    finished_.notify_all();
}

bool MainThreadQueue::isClosed() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return closed_;
}
