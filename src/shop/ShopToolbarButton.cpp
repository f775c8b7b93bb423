/*
 * Keeps the button's mana figure in step with the balance: it is written once on appearing and
 * again on each commodity event until the button disappears.
 */
#include "shop/ShopToolbarButton.h"

#include "core/Event.h"
#include "screens/ScreenServices.h"
#include "shop/Commodity.h"
#include "ui/PriceTag.h"

#include <string>

void ShopToolbarButton::willAppear()
{
    ToolbarButton::willAppear();
    updateManaTag();
    subscribe(kCommodityCgfChanged);
}

void ShopToolbarButton::didDisappear()
{
    unsubscribeAll();
    ToolbarButton::didDisappear();
}

bool ShopToolbarButton::onEvent(const Event& event)
{
    (void)event;
    updateManaTag();
    return false;
}

void ShopToolbarButton::updateManaTag()
{
    auto* tag = findChildAs<PriceTag>("price_tag", false);
    Commodity* mana = ScreenServices::commodity("mana");
    if (tag == nullptr || mana == nullptr)
        return;
    std::string text = std::to_string(mana->getAmount());
    // The event's data is not read, so it may concern another good; an unchanged amount leaves the
    // tag alone.
    if (tag->getText() != text)
        tag->setText(false, text);
}
