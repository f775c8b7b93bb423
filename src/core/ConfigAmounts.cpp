/*
 * Sorts setting keys into prices, amounts and the rest, and checks the values of the first two
 * with BalanceAmount. `kindOf` alone reads the name tables; `follows` and `logRefusal` both ask
 * it, so moving a name between tables changes the check and the refusal's text together.
 * `readPrice` goes past the kinds and applies the price rule to whatever key it is given.
 */
#include "core/ConfigAmounts.h"

#include "core/BalanceAmount.h"
#include "core/Config.h"

#include <algorithm>
#include <iterator>

namespace {

// "price_..." keys that hold no price: the discounts' list, the flag of their
// announcement, and a description in JSON.
const char* const kNotPrices[] = {"price_boss_attack", "price_shop_discounts", "price_shop_discounts_announced"};
const char* const kOtherPrices[] = {"fortune_spin_price", "mana_for_open_episode"};
const char* const kAmounts[] = {"count_from_event_ad_mana_cost", "initgame_params_new_episode_reward",
                                "initgame_params_new_group_reward"};

bool listed(const char* const* first, const char* const* last, const std::string& key)
{
    return std::find_if(first, last, [&](const char* name) { return key == name; }) != last;
}

} // namespace

ConfigAmounts::Kind ConfigAmounts::kindOf(const std::string& key)
{
    // A key with this prefix is settled here and never reaches the tables below:
    // "price_boss_attack" gives None, "price_x" gives Price.
    if (key.compare(0, 6, "price_") == 0)
        return listed(std::begin(kNotPrices), std::end(kNotPrices), key) ? Kind::None : Kind::Price;
    if (listed(std::begin(kOtherPrices), std::end(kOtherPrices), key))
        return Kind::Price;
    if (listed(std::begin(kAmounts), std::end(kAmounts), key))
        return Kind::Amount;
    return Kind::None;
}

bool ConfigAmounts::follows(const std::string& key, const std::string& value)
{
    uint64_t amount = 0;
    switch (kindOf(key)) {
    case Kind::Price: return BalanceAmount::readCredit(value, amount);
    case Kind::Amount: return BalanceAmount::readStored(value, amount);
    case Kind::None: break;
    }
    return true;
}

void ConfigAmounts::logRefusal(const std::string& key)
{
    BalanceAmount::logRefusal("settings", ("the value of " + key).c_str(), kindOf(key) == Kind::Amount);
}

bool ConfigAmounts::readPrice(const Config* config, const std::string& key, uint64_t& price, bool quiet)
{
    // Parsed into a local, so `price` keeps the caller's value whenever the result is false.
    uint64_t value = 0;
    if (config == nullptr)
        return false;
    if (!BalanceAmount::readCredit(config->getString(key), value)) {
        if (!quiet)
            BalanceAmount::logRefusal("settings", ("the value of " + key).c_str(), false);
        return false;
    }
    price = value;
    return true;
}
