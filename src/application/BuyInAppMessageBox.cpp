/*
 * Prepares the purchase box just before it appears and acts on the player's choice after it
 * closes. Before showing, key_ leads to a store id for the price and to a product whose first
 * bonus item fills the "inapp" panel; after closing, a left-button result sends the purchase
 * command. The object must be created with new, because it deletes itself at the end of the close
 * callback.
 */
#include "application/BuyInAppMessageBox.h"

#include "application/Application.h"
#include "bonus/BonusPack.h"
#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/Config.h"
#include "core/Json.h"
#include "shop/Commodity.h"
#include "shop/InAppManager.h"
#include "shop/InAppWidget.h"
#include "ui/JImage.h"
#include "ui/JMessageBox.h"
#include "ui/Label.h"

#include <fmt/format.h>

void BuyInAppMessageBox::dialogWillShow(Dialog* dialog, uint64_t)
{
    if (dialog == nullptr)
        return;
    Application* application = Application::instance();
    InAppManager* manager = application != nullptr ? application->getInAppManager() : nullptr;
    Config* config = application != nullptr ? application->getConfig() : nullptr;
    // The configuration text under key_ is parsed as JSON whose "id" gives the store id; without
    // one the key itself is used.
    std::string storeId = key_;
    if (config != nullptr) {
        Json product(config->getString(key_));
        std::string id = product.get("id").asString();
        if (!id.empty())
            storeId = id;
    }
    std::string price;
    if (manager != nullptr) {
        std::optional<Device::InAppItem> item = manager->findProductId(storeId);
        if (item && !item->price.empty())
            price = formatPriceText(item->price);
    }
    if (price.empty())
        price = kFallbackPrice;
    if (Label* label = dialog->findChildAs<Label>("priceStr", true)) {
        label->setText(false, price);
        label->setVisible(true);
    }
    const InAppProduct* product = manager != nullptr ? manager->getProduct(key_) : nullptr;
    int64_t end = 0;
    std::shared_ptr<BonusPack> bonus = product != nullptr ? product->getBonus(&end) : nullptr;
    // The end can differ from zero only after getBonus ran on a product, which needs an
    // application, so the instance is not null here.
    if (end != 0 && end < Application::instance()->getCurrentTime())
        bonus = nullptr;
    Widget* inapp = dialog->findChild("inapp", true);
    if (bonus == nullptr || bonus->items.empty() || inapp == nullptr)
        return;
    const BonusPackItem& first = bonus->items.front();
    if (Label* remain = inapp->findChildAs<Label>("remain", false))
        remain->setText(false, fmt::format("{}", first.amount));
    if (first.commodity == nullptr)
        return;
    if (Label* desc = inapp->findChildAs<Label>("desc", false))
        desc->setText(true, first.commodity->getInfo().getShortDesc());
    if (JImage* icon = inapp->findChildAs<JImage>("icon", false)) {
        icon->setImageName(first.commodity->getInfo().getIcon());
        icon->loadResources(false);
        // The panel is turned visible last, and not at all when the icon has no image.
        if (icon->getImage() != nullptr)
            inapp->setVisible(true);
    }
}

void BuyInAppMessageBox::dialogDidClose(Dialog* dialog, uint64_t)
{
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    if (box != nullptr && box->getResult() == JMessageBox::kResultLeft)
        CommandDispatcher::instance().dispatch(Command("buy_energy", {key_}, ""));
    delete this;
}
