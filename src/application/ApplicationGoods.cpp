// The goods' side of the application: the registry's steps.
#include "application/Application.h"

#include "application/ApplicationDetail.h"
#include "shop/Commodity.h"
#include "shop/CommodityManager.h"
#include "shop/CommodityOverride.h"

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
