/*
 * Pays one delivered store purchase as a main bonus pack plus, where one applies, a single extra
 * pack, both handed to the bonus checker in one call. The product's JSON is read from the
 * configuration at each call; the object itself keeps nothing but the key. The result of a
 * delivery steers the caller: false leaves the purchase open for a later start, true closes it,
 * even in the case where nothing was granted.
 */
#include "shop/InAppHandlerBonusPack.h"

#include "bonus/AutoAction.h"
#include "bonus/BonusChecker.h"
#include "bonus/BonusPack.h"
#include "core/Config.h"
#include "core/EventDispatcher.h"
#include "core/Json.h"
#include "screens/ScreenServices.h"
#include "shop/Commodity.h"
#include "utils/ofUtils.h"

#include <cstdlib>
#include <limits>

namespace {

constexpr const char* kFortumoPrefix = "fortumo";
// The prefix has 7 characters, so position 8 skips one more character, whatever it is:
// "fortumo_250" carries 250.
constexpr size_t kFortumoAmountPosition = 8;

} // namespace

bool InAppHandlerBonusPack::fortumoAmount(const std::string& storeId, int64_t& amount)
{
    amount = 0;
    if (storeId.size() <= kFortumoAmountPosition)
        return false;
    size_t position = kFortumoAmountPosition;
    bool digits = false;
    constexpr int64_t kLargest = std::numeric_limits<int32_t>::max();
    // Reading stops at the first character that is no digit, so "fortumo_12a5" gives 12.
    while (position < storeId.size() && storeId[position] >= '0' && storeId[position] <= '9') {
        digits = true;
        // The amount is held at 2147483647 after each digit, so the next multiplication by ten
        // stays near 21 billion and a long run of digits cannot overflow 64 bits.
        amount = std::min<int64_t>(kLargest, amount * 10 + (storeId[position] - '0'));
        ++position;
    }
    return digits;
}

bool InAppHandlerBonusPack::deliver(const std::string& storeId, const std::string&)
{
    Config* config = ScreenServices::config();
    std::string value = config != nullptr ? config->getString(key_) : std::string();
    Json product(value.empty() ? std::string("{}") : value);
    const std::string what = product.get("what").asString();
    std::shared_ptr<BonusPack> main;
    if (!value.empty() && storeId.rfind(kFortumoPrefix, 0) == 0) {
        int64_t amount = 0;
        if (!fortumoAmount(storeId, amount) || amount == 0) {
            ofLog(OF_LOG_WARNING, "in-app: %s carries no amount of mana; nothing is granted", storeId.c_str());
            // True although nothing is granted: the id is fixed, so a later try would find the
            // same missing amount.
            return true;
        }
        main = std::make_shared<BonusPack>();
        if (Commodity* mana = ScreenServices::commodity("mana"))
            main->items.push_back(BonusPackItem{mana, amount, true});
    } else {
        main = ScreenServices::bonusPack(what);
    }
    if (main == nullptr) {
        // Paid for and not given: the purchase waits for data that has the pack.
        ofLog(OF_LOG_WARNING,
              "in-app: the product %s (%s) grants the pack \"%s\", which the data lacks; nothing is granted and the "
              "payment stays open until a start whose data has it",
              storeId.c_str(), key_.c_str(), what.c_str());
        return false;
    }
    if (main->stat.empty())
        main->stat = "in_app_handler_bonus_base";
    std::shared_ptr<BonusPack> extra;
    JsonNode endTime = product.get("bonusEndTime");
    // A missing end time means the extra pack has no limit, and the end second itself still
    // counts. Text that does not start with a number reads as 0 and so as long past.
    if (endTime.isNull() || std::strtoll(endTime.asString().c_str(), nullptr, 10) >= ScreenServices::currentTime()) {
        extra = ScreenServices::bonusPack(product.get("bonus").asString());
        if (extra != nullptr && extra->stat.empty())
            extra->stat = "in_app_handler_bonus";
    }
    if (extra == nullptr) {
        // A timed action advertises its "<id>_auto" pack on this product
        // (the bank shows it): the purchase pays it too.
        ScreenServices* services = ScreenServices::instance();
        AutoAction* actions = services != nullptr ? services->getAutoAction() : nullptr;
        const AutoAction::ActionData* action = actions != nullptr ? actions->findAction(storeId) : nullptr;
        // This is a fallback: a product whose own extra pack was found above does not also pay the
        // timed one.
        if (action != nullptr && action->isActive(ScreenServices::currentTime(), actions->getTimeout())) {
            extra = ScreenServices::bonusPack(storeId + "_auto");
            if (extra != nullptr && extra->stat.empty())
                extra->stat = "in_app_handler_bonus";
        }
    }
    if (BonusChecker* checker = BonusChecker::instance())
        checker->giveBonus(main.get(), extra.get(), "SHOP_INAPP_SUCCESS_MESSAGE", nullptr);
    else
        ofLog(OF_LOG_ERROR, "in-app: no bonus checker to grant %s", key_.c_str());
    if (main->name == "mana_unlimited") {
        if (config != nullptr)
            config->setBool("mana_unlimited_purchased", true);
        sendNamedEvent("update_mana_widget", EventValue(this));
    }
    return true;
}

// Without a configuration value, without the field or with an empty string in it the product is
// consumable. Otherwise a real JSON true is needed: the string "true" or the number 1 gives false.
bool InAppHandlerBonusPack::isConsumable()
{
    Config* config = ScreenServices::config();
    std::string value = config != nullptr ? config->getString(key_) : std::string();
    if (value.empty())
        return true;
    Json product(value);
    JsonNode consumable = product.get("consumable");
    if (consumable.isNull())
        return true;
    if (consumable.type() == JSON_STRING && consumable.asString().empty())
        return true;
    return consumable.type() == JSON_BOOL && consumable.asBool();
}
