#include "social/SocialManager.h"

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

void SocialManager::requestFinished(SocialHandler* handler)
{
    delete handler;
}
