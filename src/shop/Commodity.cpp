#include "shop/Commodity.h"

#include <map>

namespace {

std::map<std::string, Commodity*>& standInGoods()
{
    static std::map<std::string, Commodity*> goods;
    return goods;
}

} // namespace

void setStandInCommodity(const std::string& name, Commodity* good)
{
    if (good == nullptr)
        standInGoods().erase(name);
    else
        standInGoods()[name] = good;
}

Commodity* findStandInCommodity(const std::string& name)
{
    auto found = standInGoods().find(name);
    return found != standInGoods().end() ? found->second : nullptr;
}
