/*
 * Fills a message box with the usual and the doubled mana of one in-app product, and leads on to
 * the bank when the box is left in another way than by closing. On appearing, the product's
 * configuration value is read as JSON, its "what" names the usual pack, and the offers give the
 * name of the doubled one. A click runs the base handling first and then the free function at the
 * end, which decides by the box's result.
 */
#include "bonus/MessageBoxX2.h"

#include "bonus/AutoOffers.h"
#include "bonus/BonusPack.h"
#include "core/Config.h"
#include "core/Json.h"
#include "screens/ScreenServices.h"
#include "ui/Label.h"

#include <fmt/format.h>

namespace {

void showMana(Widget& box, const std::string& label, const std::string& pack)
{
    // A pack that is not found leaves the label's layout text in place.
    std::shared_ptr<BonusPack> found = ScreenServices::bonusPack(pack);
    auto* text = box.findChildAs<Label>(label, true);
    if (found != nullptr && text != nullptr)
        text->setText(false, fmt::format("{}", static_cast<uint64_t>(found->getAmount("mana"))));
}

} // namespace

MessageBoxX2::MessageBoxX2(const std::string& layoutFile, std::string productKey)
    : JMessageBox(layoutFile), productKey_(std::move(productKey))
{
}

void MessageBoxX2::willAppear()
{
    JMessageBox::willAppear();
    setButtonDelegate(this, true);
    AutoOffers* offers = AutoOffers::instance();
    // With any other type the box keeps its layout texts; its buttons already work, since the
    // delegate is set above.
    if (offers->getInappOfferType(productKey_) != 2)
        return;
    Config* config = ScreenServices::config();
    Json product(config != nullptr ? config->getString(productKey_) : std::string());
    const std::string pack = product.get("what").asString();
    showMana(*this, "old_price", pack);
    const std::string doubled = offers->getX2PackName(pack);
    showMana(*this, "new_price", doubled);
    showMana(*this, "new_price_shadow", doubled);
    if (auto* sale = findChildAs<Label>("sale", true))
        sale->setText(false, "Bonus 100%");
}

void MessageBoxX2::onButtonClicked(JButton* button)
{
    JMessageBox::onButtonClicked(button);
    dismissToBank(*this);
}

void dismissToBank(JMessageBox& box)
{
    // The result is read after dismissing, so the box must not be deleted within `dismiss`.
    box.dismiss();
    if (box.getResult() != JMessageBox::kResultClosed)
        if (ScreenServices* services = ScreenServices::instance())
            services->changeLayout("ShopMoney", "");
}
