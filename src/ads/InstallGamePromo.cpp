/*
 * Keeps a shuffled list of install promotions and deals them out in turn through a cursor. Clicks
 * and installations are reported to PromoManager with the promotion's link and target. Refilling
 * the list sets the cursor back to the start, so a pointer to an item should not be kept across a
 * refill.
 */
#include "ads/InstallGamePromo.h"

#include "ads/PromoManager.h"
#include "core/Device.h"

#include <memory>

InstallGamePromo& InstallGamePromo::instance()
{
    // Never deleted, so it can still be used while other statics are destroyed at exit.
    static InstallGamePromo* promotions = new InstallGamePromo();
    return *promotions;
}

InstallGamePromo::InstallGamePromo()
    : PromoSlotOperator(Names{{"install_game_offer"}, "shop_icon", "game_name", "", true})
{
    start();
}

void InstallGamePromo::refresh()
{
    clearItems();
    cursor_ = 0;
    buildItems();
    shuffleItems();
}

void InstallGamePromo::setItems(std::vector<PromoSlotItem> items)
{
    clearItems();
    for (PromoSlotItem& item : items)
        items_.push_back(std::make_unique<PromoSlotItem>(std::move(item)));
    cursor_ = 0;
}

const PromoSlotItem* InstallGamePromo::getItem(size_t index) const
{
    // An index equal to the count is already past the end and gives null.
    return index < items_.size() ? items_[index].get() : nullptr;
}

const PromoSlotItem* InstallGamePromo::nextItem()
{
    if (items_.empty())
        return nullptr;
    if (cursor_ >= items_.size())
        cursor_ = 0;
    const PromoSlotItem* item = items_[cursor_].get();
    // With three items, a cursor at 2 hands out the third and moves to 0. The check for an empty
    // list above also keeps this modulo from dividing by zero.
    cursor_ = (cursor_ + 1) % items_.size();
    return item;
}

void InstallGamePromo::sendClick(const PromoSlotItem& item)
{
    if (Device* device = Device::instance())
        device->openLink(item.link);
    const PromoLinkTarget target = item.linkTarget();
    PromoManager::instance().sendStat("promo_2_0_installgame_promo_click", item.link, &target);
}

void InstallGamePromo::sendInstalled(const PromoSlotItem& item)
{
    const PromoLinkTarget target = item.linkTarget();
    PromoManager::instance().sendStat("promo_2_0_installgame_promo_installed", item.link, &target);
}
