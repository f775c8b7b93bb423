#include "shop/CommodityInfo.h"

#include "core/ConfigAmounts.h"
#include "core/XmlUtils.h"
#include "shop/Commodity.h"

#include <tinyxml.h>

void CommodityInfo::load(const TiXmlElement* element)
{
    name_ = xmlAttrString(element, "name", "");
    icon_ = xmlAttrString(element, "icon", "");
    bigIcon_ = xmlAttrString(element, "icon_big", "");
    shortDesc_ = xmlAttrString(element, "short_desc", "");
    longDesc_ = xmlAttrString(element, "long_desc", "");
    priceKey_ = xmlAttrString(element, "price", "");
    title_ = xmlAttrString(element, "title", "");
    amount_ = xmlAttrInt(element, "amount", 0);
}

uint64_t CommodityInfo::getPrice() const
{
    // Read each time a screen shows or weighs the good: the store said once
    // why it refused a value.
    uint64_t price = 0;
    return !priceKey_.empty() && ConfigAmounts::readPrice(commodityConfig(), priceKey_, price, true) ? price : 0;
}
