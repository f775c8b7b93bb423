// The goods' side of the application: the registry's steps, and the services
// the game flow reaches through a hook (it lives below the application and
// does not know it).
#include "application/Application.h"

#include "application/ApplicationDetail.h"
#include "model/GameFlow.h"
#include "model/GoodsAccess.h"
#include "shop/Commodity.h"
#include "shop/CommodityManager.h"
#include "shop/CommodityOverride.h"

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
    static ApplicationGoodsAccess access;
    GameFlow::setGoodsAccess(&access);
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
