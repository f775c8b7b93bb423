// The goods' side of the application: the registry's steps, and the services
// the goods reach through hooks (they live below the application and do not
// know it).
#include "application/Application.h"

#include "application/ApplicationDetail.h"
#include "menus/NotificationInfo.h"
#include "menus/NotificationMng.h"
#include "platform/host/HostClock.h"
#include "shop/Commodity.h"
#include "shop/CommodityManager.h"
#include "shop/CommodityOverride.h"
#include "shop/GoodsServices.h"

#include <utility>

namespace {

Commodity* applicationGood(const std::string& name)
{
    Application* application = Application::instance();
    return application != nullptr ? application->getCommodity(name) : nullptr;
}

} // namespace

void applicationdetail::installGoodsHooks()
{
    GoodsServices services;
    services.config = [] {
        Application* application = Application::instance();
        return application != nullptr ? application->getConfig() : nullptr;
    };
    services.now = [] {
        Application* application = Application::instance();
        return application != nullptr ? application->getCurrentTime() : HostClock::wallSeconds();
    };
    services.playSound = [](const std::string& sound) {
        if (Application* application = Application::instance())
            application->getSoundManager()->playSound(sound, false);
    };
    services.addNotification = [](NotificationInfo* entry) {
        Application* application = Application::instance();
        if (application != nullptr && application->getNotificationMng() != nullptr)
            application->getNotificationMng()->add(entry);
        else
            delete entry;
    };
    services.findCommodity = applicationGood;
    setGoodsServices(std::move(services));
}

void Application::loadCommodities()
{
    commodities_->loadFolder(getDataPath("shop"));
}

Commodity* Application::getCommodity(const std::string& name) const
{
    if (Commodity* good = findCommodityOverride(name))
        return good;
    return commodities_ != nullptr ? commodities_->get(name) : nullptr;
}
