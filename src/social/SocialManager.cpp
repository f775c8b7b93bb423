#include "social/SocialManager.h"

#include "core/Factory.h"

void SocialHandler::setRequest(const ShareInfo& info, SocialCallback callback)
{
    info_ = info;
    callback_ = std::move(callback);
}

void SocialHandler::start()
{
    if (info_.action == "share")
        share();
    else if (info_.action == "connect")
        connect();
    else
        finish();
}

void SocialHandler::fail(const std::string& text)
{
    complete(1, text);
}

void SocialHandler::complete(int status, const std::string& text)
{
    if (callback_)
        callback_(info_, status, text);
}

void SocialHandler::finish()
{
    SocialManager::instance().requestFinished(this);
}

SocialManager& SocialManager::instance()
{
    static SocialManager manager;
    return manager;
}

SocialHandler* SocialManager::createHandler(const std::string& network)
{
    return im::Factory::create<SocialHandler>(network);
}

void SocialManager::post(const ShareInfo& info, SocialCallback callback)
{
    SocialHandler* handler = createHandler(info.network);
    if (handler == nullptr)
        return;
    handler->setRequest(info, std::move(callback));
    enqueue(handler);
}

void SocialManager::connect(const std::string& network, SocialCallback callback)
{
    ShareInfo info;
    info.network = network;
    info.action = "connect";
    post(info, std::move(callback));
}

bool SocialManager::isConnected(const std::string& network)
{
    SocialHandler* handler = createHandler(network);
    if (handler == nullptr)
        return false;
    bool connected = handler->isConnected();
    delete handler;
    return connected;
}

std::string SocialManager::userName(const std::string& network)
{
    SocialHandler* handler = createHandler(network);
    if (handler == nullptr)
        return std::string();
    std::string name = handler->userName();
    delete handler;
    return name;
}

void SocialManager::disconnect(const std::string& network)
{
    SocialHandler* handler = createHandler(network);
    if (handler == nullptr)
        return;
    handler->disconnect();
    delete handler;
}

void SocialManager::enqueue(SocialHandler* handler)
{
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (active_ != nullptr) {
            pending_.push_back(handler);
            return;
        }
        active_ = handler;
    }
    handler->start();
}

void SocialManager::requestFinished(SocialHandler* handler)
{
    SocialHandler* next = nullptr;
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (active_ == handler)
            active_ = nullptr;
        delete handler;
        // A handler that ran outside the queue (a login's) leaves the active one running.
        if (active_ != nullptr || pending_.empty())
            return;
        next = pending_.front();
        pending_.pop_front();
        active_ = next;
    }
    next->start();
}
