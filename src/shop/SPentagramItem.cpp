/*
 * Fills a light count into the description and puts an extra question before a downgrade. The
 * warning box has its own tag: buttonClicked opens it, dialogDidClose only sets
 * purchaseConfirmed_, and the next update opens the ordinary buy box with Offer::Buy. From there
 * the base class handles the closing and the purchase, and other clicks and tags go to it
 * directly.
 */
#include "shop/SPentagramItem.h"

#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/TextFormat.h"
#include "core/XmlUtils.h"
#include "screens/ScreenServices.h"
#include "shop/CommodityLight.h"
#include "ui/JButton.h"
#include "ui/JMessageBox.h"
#include "ui/Label.h"

#include <cstdint>
#include <string>

SPentagramItem::SPentagramItem() = default;

SPentagramItem::~SPentagramItem() = default;

uint64_t SPentagramItem::lightCount() const
{
    Config* config = ScreenServices::config();
    // The maximum light power is kept as a byte.
    uint64_t power = config != nullptr ? config->getUInt(cfgkey::lightpower_max_power) & 0xFF : 100;
    const char* key = commodityName_ == "light1"   ? cfgkey::lightpower_inc_by_regular_new
                      : commodityName_ == "light2" ? cfgkey::lightpower_inc_by_advanced_new
                                                   : cfgkey::lightpower_off_d_inc_power;
    uint64_t step = config != nullptr ? config->getUInt(key) : 1;
    // A step of 0 counts as 1 to avoid dividing by zero. The division drops the remainder, so
    // power 100 with step 30 gives 3.
    return power / (step < 1 ? 1 : step);
}

void SPentagramItem::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    ShopItem::loadFromXml(xmlPath, element);
    std::string desc = xmlAttrString(element, "desc", std::string());
    if (desc.empty())
        return;
    ScreenServices* services = ScreenServices::instance();
    std::string format = services != nullptr ? services->localize(desc) : desc;
    if (Label* label = findChildAs<Label>("description", true))
        label->setText(false, formatText(format, std::to_string(lightCount())));
}

bool SPentagramItem::isNotWeaker() const
{
    auto* light = dynamic_cast<CommodityLight*>(good());
    // Goods that are not lights have no type to compare, so they take the ordinary buying path.
    if (light == nullptr)
        return true;
    Config* config = ScreenServices::config();
    uint64_t inForce = config != nullptr ? config->getUInt(cfgkey::initgame_params_light_type) : 1;
    return light->getLightType() >= inForce;
}

void SPentagramItem::buttonClicked(JButton* button)
{
    if (button == nullptr || button->getName() != "buy" || isNotWeaker()) {
        ShopItem::buttonClicked(button);
        return;
    }
    // Opened directly rather than through showMessage, so openBoxes_ holds no offer for it and
    // confirming it buys nothing by itself.
    if (ScreenServices* services = ScreenServices::instance())
        services->showMessageBox(this, kWeakerTag, "SHOP_CONFIRM_PURCHASE_WORST_PENTAGRAM", "MESSAGEBOX_YES",
                                 "MESSAGEBOX_NO");
}

void SPentagramItem::dialogDidClose(Dialog* dialog, uint64_t tag)
{
    if (tag != kWeakerTag) {
        ShopItem::dialogDidClose(dialog, tag);
        return;
    }
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    if (box != nullptr && box->getResult() == JMessageBox::kResultLeft)
        purchaseConfirmed_ = true;
}

void SPentagramItem::update(JTime elapsed)
{
    ShopItem::update(elapsed);
    if (!purchaseConfirmed_)
        return;
    // Cleared before the box opens, so one confirmation leads to one buy box.
    purchaseConfirmed_ = false;
    showMessage(kPlainTag, getBuyMessage(), "MESSAGEBOX_YES", "MESSAGEBOX_NO", true, Offer::Buy);
}
