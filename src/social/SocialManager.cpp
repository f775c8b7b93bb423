#include "social/SocialManager.h"

#include "core/Device.h"
#include "social/SocialHandler.h"

void SocialHandler::finish()
{
    SocialManager::instance().requestFinished(this);
}

SocialManager& SocialManager::instance()
{
    static SocialManager manager;
    return manager;
}

SocialManager::SocialManager()
{
    // The platform's login reaches handlers only through these.
    Device::SocialLoginHooks hooks;
    hooks.liveness = [](SocialHandler* handler) { return handler->livenessToken(); };
    hooks.connected = [](SocialHandler* handler) { handler->onConnected(); };
    hooks.failed = [](SocialHandler* handler) { handler->loginFailed(); };
    hooks.action = [](SocialHandler* handler) { return handler->getShareInfo().action; };
    hooks.finish = [](SocialHandler* handler) { handler->finish(); };
    Device::setSocialLoginHooks(std::move(hooks));
}

void SocialManager::requestFinished(SocialHandler* handler)
{
    delete handler;
}
