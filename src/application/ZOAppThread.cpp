/*
 * Runs the application's set-up on one thread, which the owner polls and joins.
 */
#include "application/ZOAppThread.h"

#include "application/Application.h"

ZOAppThread::~ZOAppThread()
{
    // Destroying a std::thread that is still joinable would terminate the program.
    join();
}

void ZOAppThread::start()
{
    if (!thread_.joinable())
        thread_ = std::thread([this] { runSetup(); });
}

void ZOAppThread::runSetup()
{
    complete_.store(false, std::memory_order_relaxed);
    if (app_ != nullptr)
        app_->setup();
    complete_.store(true, std::memory_order_release);
}

void ZOAppThread::join()
{
    if (thread_.joinable())
        thread_.join();
}
