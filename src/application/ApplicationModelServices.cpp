// The application's answers to the ModelServices table.
#include "application/ApplicationServices.h"

#include "ads/FullscreenPromoOperator.h"
#include "application/Application.h"
#include "menus/NotificationInfo2.h"
#include "menus/NotificationMng.h"
#include "social/SocialManager.h"
#include "shop/Commodity.h"

namespace {

// Gives null both when there is no application and when the application finds no commodity under
// the name, so the good methods below need a single check.
Commodity* applicationGood(const std::string& name)
{
    Application* application = Application::instance();
    return application != nullptr ? application->getCommodity(name) : nullptr;
}

} // namespace

GameFlow* ApplicationServices::getGameFlow() const
{
    Application* application = Application::instance();
    return application != nullptr ? application->getGameFlow() : nullptr;
}

// An empty optional means there is no application to ask, which a caller can tell apart from a
// frame time of 0.
std::optional<int64_t> ApplicationServices::getFrameTime() const
{
    Application* application = Application::instance();
    return application != nullptr ? std::optional<int64_t>(application->getCurrentTime()) : std::nullopt;
}

// The application hands out its scheduler by reference, so null here means just one thing: no
// application.
SchedulerTime* ApplicationServices::getScheduler() const
{
    Application* application = Application::instance();
    return application != nullptr ? &application->getScheduler() : nullptr;
}

// An empty string means there is no application. Test for it before adding to the result, or the
// joined text becomes a path relative to the working folder.
std::string ApplicationServices::getGameDataPath(const std::string& relative) const
{
    Application* application = Application::instance();
    return application != nullptr ? application->getDataPath(relative) : std::string();
}

std::string ApplicationServices::getSaveFilePath(const std::string& name) const
{
    Application* application = Application::instance();
    return application != nullptr ? application->getDocumentsPath(name) : std::string();
}

bool ApplicationServices::hasGood(const std::string& name) const
{
    return applicationGood(name) != nullptr;
}

// A result of 0 stands for an unknown good as well as for an empty balance; hasGood tells the two
// apart.
uint64_t ApplicationServices::getGoodAmount(const std::string& name) const
{
    Commodity* good = applicationGood(name);
    return good != nullptr ? good->getAmount() : 0;
}

// An amount for an unknown good is dropped without a report, so callers that must know whether it
// can arrive ask hasGood first.
void ApplicationServices::addGood(const std::string& name, uint64_t amount, bool paid)
{
    if (Commodity* good = applicationGood(name))
        good->add(amount, paid);
}

void ApplicationServices::consumeGood(const std::string& name, uint64_t amount)
{
    if (Commodity* good = applicationGood(name))
        good->consume(amount);
}

// The value is built even when the lookup fails; it then wraps a null Commodity pointer, and the
// receiver has to expect that.
EventValue ApplicationServices::getGoodEventValue(const std::string& name) const
{
    return EventValue(applicationGood(name));
}

void ApplicationServices::addNotification(const std::string& messageKey, const std::string& value,
                                          const std::string& icon)
{
    Application* application = Application::instance();
    NotificationMng* log = application != nullptr ? application->getNotificationMng() : nullptr;
    // The notification is created only once a log is found to take it, since nothing here keeps
    // the pointer or could delete it later.
    if (log != nullptr)
        log->add(new NotificationInfo2(messageKey, value, icon, std::string(), std::string(), std::string()));
}

void ApplicationServices::changeLayout(const std::string& name, const std::string& param)
{
    if (Application* application = Application::instance())
        application->changeLayout(name, param);
}

// Goes to the social manager's own instance, so it does not depend on the application being there,
// unlike most of its neighbours.
void ApplicationServices::postCompletion(const std::string& objectType, const std::string& objectId)
{
    SocialManager::instance().postOpenGraphComplete(objectType, objectId);
}

void ApplicationServices::postFirstShowPlanet(const std::string& package)
{
    if (Application* application = Application::instance())
        application->postFirstShowPlanet(package);
}

void ApplicationServices::showFullscreenPromo()
{
    FullscreenPromoOperator::instance().show();
}
