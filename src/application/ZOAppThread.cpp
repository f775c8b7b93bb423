#include "application/ZOAppThread.h"

#include "application/Application.h"

ZOAppThread::~ZOAppThread()
{
    join();
}

void ZOAppThread::start()
{
    if (!thread_.joinable())
        thread_ = std::thread([this] { runSetup(); });
}

void ZOAppThread::runSetup()
{
    complete_.store(false);
    if (app_ != nullptr)
        app_->setup();
    complete_.store(true);
}

void ZOAppThread::join()
{
    if (thread_.joinable())
        thread_.join();
}
