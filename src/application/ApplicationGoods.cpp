// The goods' side of the application: the registry's steps, and the services
// the goods and the game flow reach through hooks (they live below the
// application and do not know it).
#include "application/Application.h"

#include "application/ApplicationDetail.h"
#include "menus/NotificationInfo.h"
#include "menus/NotificationMng.h"
#include "model/GameFlow.h"
#include "model/GoodsAccess.h"
#include "platform/host/HostClock.h"
#include "shop/Commodity.h"
#include "shop/CommodityManager.h"
#include "shop/GoodsServices.h"

#include <utility>

namespace {

Commodity* applicationGood(const std::string& name)
{
    Application* application = Application::instance();
    return application != nullptr ? application->getCommodity(name) : nullptr;
}

// The game flow's view of the registry of the running application.
class ApplicationGoodsAccess : public GoodsAccess {
public:
    bool has(const std::string& name) override { return applicationGood(name) != nullptr; }
    uint64_t getAmount(const std::string& name) override
    {
        Commodity* good = applicationGood(name);
        return good != nullptr ? good->getAmount() : 0;
    }
    void add(const std::string& name, uint64_t amount, bool paid) override
    {
        if (Commodity* good = applicationGood(name))
            good->add(amount, paid);
    }
    void consume(const std::string& name, uint64_t amount) override
    {
        if (Commodity* good = applicationGood(name))
            good->consume(amount);
    }
    EventValue asEventValue(const std::string& name) override { return EventValue(applicationGood(name)); }
};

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
    static ApplicationGoodsAccess access;
    GameFlow::setGoodsAccess(&access);
}

void Application::loadCommodities()
{
    commodities_->loadFolder(getDataPath("shop"));
}

Commodity* Application::getCommodity(const std::string& name) const
{
    return commodities_ != nullptr ? commodities_->get(name) : nullptr;
}
