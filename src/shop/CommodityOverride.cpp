/*
 * Keeps one map of borrowed goods for the whole process, built on first use. Whoever sets a good
 * must remove it before destroying it, since lookups return the stored pointer as it is.
 */
#include "shop/CommodityOverride.h"

#include <map>

namespace {

std::map<std::string, Commodity*>& commodityOverrides()
{
    static std::map<std::string, Commodity*> goods;
    return goods;
}

} // namespace

void setCommodityOverride(const std::string& name, Commodity* good)
{
    if (good == nullptr)
        commodityOverrides().erase(name);
    else
        commodityOverrides()[name] = good;
}

Commodity* findCommodityOverride(const std::string& name)
{
    auto found = commodityOverrides().find(name);
    return found != commodityOverrides().end() ? found->second : nullptr;
}
