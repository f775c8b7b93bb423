/*
 * Binds a label to the amount of a good. Both are looked up once at loading, and each appearance
 * and each change event writes the text anew; with either one absent, refresh() does nothing.
 */
#include "shop/CommodityQuantity.h"

#include "core/Event.h"
#include "core/XmlUtils.h"
#include "screens/ScreenServices.h"
#include "shop/Commodity.h"
#include "ui/Label.h"

#include <string>

#include <fmt/format.h>

void CommodityQuantity::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    if (element == nullptr)
        return;
    const std::string name = xmlAttrString(element, "commodity", std::string());
    if (!name.empty())
        commodity_ = ScreenServices::commodity(name);
    valueLabel_ = findChildAs<Label>("value", true);
}

void CommodityQuantity::willAppear()
{
    Widget::willAppear();
    // Changes made while the widget was hidden sent it no event, so the text is brought up to date
    // on appearing.
    refresh();
    subscribe(kCommodityCgfChanged);
}

void CommodityQuantity::didDisappear()
{
    unsubscribeAll();
    Widget::didDisappear();
}

bool CommodityQuantity::onEvent(const Event& event)
{
    if (event.name == kCommodityCgfChanged)
        refresh();
    return false;
}

void CommodityQuantity::refresh()
{
    if (commodity_ != nullptr && valueLabel_ != nullptr)
        valueLabel_->setText(false, fmt::format("{}", commodity_->getAmount()));
}
