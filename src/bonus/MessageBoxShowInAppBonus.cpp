/*
 * Promotes the bonus pack of the highest-numbered in-app product that has one. shouldShow()
 * decides whether the box is due from the store, the config, the player's progress and the pack's
 * contents. willAppear() picks the pack again, turns its contents into a three-digit widget name
 * and fills that variant. Any button click then leads to the bank.
 */
#include "bonus/MessageBoxShowInAppBonus.h"

#include "bonus/AutoAction.h"
#include "bonus/BonusPack.h"
#include "bonus/MessageBoxX2.h"
#include "core/Config.h"
#include "core/Device.h"
#include "model/GameFlow.h"
#include "model/ProgressCounts.h"
#include "screens/ScreenServices.h"
#include "shop/InAppManager.h"
#include "shop/InAppProduct.h"
#include "ui/Label.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include <fmt/format.h>

namespace {

constexpr int kLastProductNumber = 19;

// N when the key is exactly "inapp" + N (0 to 19), else -1.
int productNumber(const InAppProduct* product)
{
    for (int n = 0; n <= kLastProductNumber; ++n)
        if (product->getKey() == fmt::format("inapp{}", n))
            return n;
    return -1;
}

InAppManager* bonusBoxInAppManager()
{
    ScreenServices* services = ScreenServices::instance();
    return services != nullptr ? services->getInAppManager() : nullptr;
}

int32_t mainGameCount()
{
    // Without a game flow the count is 0, which is below the threshold of 8, so the box is not due
    // unless forced.
    GameFlow* flow = ScreenServices::gameFlow();
    return flow != nullptr ? flow->getProgress().getMainGame() : 0;
}

void setVariantLabel(Widget& variant, const char* name, const std::string& text)
{
    if (auto* label = variant.findChildAs<Label>(name, true))
        label->setText(false, text);
}

} // namespace

bool MessageBoxShowInAppBonus::forced_ = false;

// The forced flag is static: it holds for every box of this type until it is set back, and
// overrides all conditions in shouldShowAt().
MessageBoxShowInAppBonus::MessageBoxShowInAppBonus(const std::string& layoutFile) : JMessageBox(layoutFile) {}

void MessageBoxShowInAppBonus::setShouldShowForTests(bool due)
{
    forced_ = due;
}

bool MessageBoxShowInAppBonus::isLaterProduct(const InAppProduct* candidate, const InAppProduct* best)
{
    if (best == nullptr)
        return true;
    if (candidate == nullptr)
        return false;
    // Numbers are compared, not text, so "inapp10" beats "inapp9". Equal numbers keep the earlier
    // find, and a product with an unmatched key yields to a numbered one.
    return productNumber(candidate) > productNumber(best);
}

std::shared_ptr<BonusPack> MessageBoxShowInAppBonus::offeredPack()
{
    InAppManager* manager = bonusBoxInAppManager();
    if (manager == nullptr)
        return nullptr;
    std::vector<InAppProduct> products = listInAppProducts(*manager);
    std::optional<InAppProduct> best;
    for (const InAppProduct& product : products)
        if (product.getBonus() != nullptr && isLaterProduct(&product, best ? &*best : nullptr))
            best = product;
    return best ? best->getBonus() : nullptr;
}

bool MessageBoxShowInAppBonus::shouldShow()
{
    return forced_ || shouldShowAt(mainGameCount());
}

bool MessageBoxShowInAppBonus::shouldShowAt(int32_t opened)
{
    Device* device = Device::instance();
    std::string store = device != nullptr ? device->getStore() : std::string();
    // Lower-casing makes the store test ignore case. The unsigned char parameter matters because
    // tolower is undefined for negative values other than EOF.
    std::transform(store.begin(), store.end(), store.begin(), [](unsigned char c) { return std::tolower(c); });
    if (store.find("steam") != std::string::npos)
        return false;
    Config* config = ScreenServices::config();
    if (config == nullptr || !config->getBool("messagebox_inapp_bonus_show") || bonusBoxInAppManager() == nullptr)
        return false;
    if (opened < 8)
        return false;
    std::shared_ptr<BonusPack> pack = offeredPack();
    if (pack == nullptr)
        return false;
    // Leaving out the first letter matches both "Starter" and "starter". Such a pack waits for a
    // count of 15, while others may show from 8.
    if (pack->name.find("tarter") != std::string::npos && opened < 15)
        return false;
    // A pack holding none of these three goods would give the code "000" in willAppear(), so it
    // does not make the box due.
    return pack->getAmount("mana") != 0 || pack->getAmount("gray") != 0 || pack->getAmount("dotted") != 0;
}

void MessageBoxShowInAppBonus::willAppear()
{
    JMessageBox::willAppear();
    if (!isXmlLoaded())
        return;
    std::shared_ptr<BonusPack> pack = offeredPack();
    const int64_t mana = pack != nullptr ? pack->getAmount("mana") : 0;
    const int64_t gray = pack != nullptr ? pack->getAmount("gray") : 0;
    const int64_t dotted = pack != nullptr ? pack->getAmount("dotted") : 0;
    // The digits stand for dotted, gray and mana in that order: a pack with mana and dotted but no
    // gray selects the widget "101". The order must match the layout's widget names.
    std::string code;
    code += dotted != 0 ? '1' : '0';
    code += gray != 0 ? '1' : '0';
    code += mana != 0 ? '1' : '0';
    if (Widget* variant = findChild(code, true)) {
        variant->setVisible(true);
        variant->setConditionVisible(true);
        // Labels are searched for inside the chosen variant, so the same label names can be used
        // in the other variants.
        setVariantLabel(*variant, "mana_amount", fmt::format("{}", mana));
        setVariantLabel(*variant, "mana_amount_shadow", fmt::format("{}", mana));
        setVariantLabel(*variant, "gray_time", fmt::format("{}h", gray));
        setVariantLabel(*variant, "dotted_time", fmt::format("{}h", dotted));
    }
    setButtonDelegate(this, true);
}

void MessageBoxShowInAppBonus::onButtonClicked(JButton* button)
{
    JMessageBox::onButtonClicked(button);
    // Buttons of the variants close the box too.
    dismissToBank(*this);
}
