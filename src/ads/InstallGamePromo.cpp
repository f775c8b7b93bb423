#include "ads/InstallGamePromo.h"

#include "core/Device.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"

namespace {

void countStatistic(const char* name, const PromoSlotItem& item)
{
    sendNamedEvent(kEventCommonSendStatCstring, EventValue(name), EventValue(item.gameName));
}

} // namespace

InstallGamePromo& InstallGamePromo::instance()
{
    static InstallGamePromo promotions;
    return promotions;
}

void InstallGamePromo::setItems(std::vector<PromoSlotItem> items)
{
    items_ = std::move(items);
    cursor_ = 0;
}

const PromoSlotItem* InstallGamePromo::getItem(size_t index) const
{
    return index < items_.size() ? &items_[index] : nullptr;
}

const PromoSlotItem* InstallGamePromo::nextItem()
{
    if (items_.empty())
        return nullptr;
    if (cursor_ >= items_.size())
        cursor_ = 0;
    const PromoSlotItem* item = &items_[cursor_];
    cursor_ = (cursor_ + 1) % items_.size();
    return item;
}

void InstallGamePromo::sendClick(const PromoSlotItem& item)
{
    if (Device* device = Device::instance())
        device->openLink(item.link);
    countStatistic("promo_2_0_installgame_promo_click", item);
}

void InstallGamePromo::sendInstalled(const PromoSlotItem& item)
{
    countStatistic("promo_2_0_installgame_promo_installed", item);
}
