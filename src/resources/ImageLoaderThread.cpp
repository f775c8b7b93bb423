/*
 * Runs a polling loop that pops picture names from a list and has the manager load them one at a
 * time. `requestMutex_` guards the list, the held flag and the stop, and is free during each load
 * and pause, so `addRequest` never waits for a decode. Requests still queued when the thread is
 * stopped are dropped.
 */
#include "resources/ImageLoaderThread.h"

#include "resources/ImageManager.h"

#include <chrono>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// The GL driver keeps what it allocates for a thread's context until the
// process ends; the leak checker is not told about it.
#define IMAGE_LOADER_DRIVER_ALLOCATIONS __lsan::ScopedDisabler imageLoaderDriverAllocations
#else
#define IMAGE_LOADER_DRIVER_ALLOCATIONS
#endif

ImageLoaderThread::ImageLoaderThread(ImageManager* manager, HostWindow::SharedContext context)
    : manager_(manager), context_(context)
{
    // Started in the body, when all members are initialised, because the new thread uses them at
    // once.
    startThread(false, false);
}

ImageLoaderThread::~ImageLoaderThread()
{
    stopAndJoin();
}

void ImageLoaderThread::stopAndJoin()
{
    {
        std::lock_guard<std::mutex> lock(requestMutex_);
        stopThread();
    }
    // Joined without the lock: the loop must take it again before it can see the stop and end.
    waitForThread(true);
}

void ImageLoaderThread::addRequest(const std::string& name, bool keepPixels, int level)
{
    std::lock_guard<std::mutex> lock(requestMutex_);
    requests_.push_back(ImageLoadRequest{name, keepPixels, false, level});
}

void ImageLoaderThread::setHeld(bool held)
{
    std::lock_guard<std::mutex> lock(requestMutex_);
    held_ = held;
}

std::vector<std::string> ImageLoaderThread::getQueuedNames()
{
    std::lock_guard<std::mutex> lock(requestMutex_);
    std::vector<std::string> names;
    names.reserve(requests_.size());
    for (const ImageLoadRequest& request : requests_)
        names.push_back(request.name);
    return names;
}

void ImageLoaderThread::threadedFunction()
{
    bool current = false;
    if (context_) {
        IMAGE_LOADER_DRIVER_ALLOCATIONS;
        current = HostWindow::makeSharedCurrent(context_);
    }
    std::unique_lock<std::mutex> lock(requestMutex_);
    while (isThreadRunning()) {
        // Newest first; the list is emptied before each pause.
        while (!held_ && !requests_.empty() && isThreadRunning()) {
            // Moved out before the pop, so the request stays valid while unlocked and `addRequest`
            // may grow the list.
            ImageLoadRequest request = std::move(requests_.back());
            requests_.pop_back();
            lock.unlock();
            manager_->loadInBackground(request.name, request.keepPixels, 0);
            lock.lock();
        }
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        lock.lock();
    }
    lock.unlock();
    if (current) {
        IMAGE_LOADER_DRIVER_ALLOCATIONS;
        HostWindow::releaseCurrent();
    }
}
