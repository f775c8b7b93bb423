#include "bonus/Rewarder.h"

#include "core/BalanceAmount.h"
#include "core/Config.h"
#include "core/Json.h"
#include "screens/ScreenServices.h"
#include "utils/ofUtils.h"

#include <string>

int32_t Rewarder::storedTemp(const JsonNode& node) const
{
    // The pending credit reaches the player's balance: a value that is not a
    // whole number a balance holds counts as nothing. (The granted total is
    // bookkeeping only and reads as it is.)
    uint64_t value = 0;
    if (node.isNull())
        return 0;
    if (!BalanceAmount::readStored(node, value)) {
        BalanceAmount::logRefusal("rewards", ("the pending credit of " + configKey_).c_str(), true);
        return 0;
    }
    return static_cast<int32_t>(value);
}

void Rewarder::load()
{
    Config* config = ScreenServices::config();
    Json document(config != nullptr ? config->getString(configKey_) : std::string());
    if (document.isEmpty())
        return;
    JsonNode active = document.get("active");
    active_ = !active.isNull() && active.type() == JSON_BOOL && active.asBool();
    JsonNode amount = document.get("amount");
    amount_ = !amount.isNull() && amount.type() == JSON_INT ? amount.asInt() : 0;
    temp_ = storedTemp(document.get("temp"));
    // A receipt that does not read counts as none paid: a redemption then
    // pays no more than the balance it reports.
    JsonNode redeemed = document.get("redeemed");
    redeemed_ = 0;
    if (!redeemed.isNull() && !BalanceAmount::readTotal(redeemed, redeemed_)) {
        ofLog(OF_LOG_WARNING, "rewards: the receipt paid of %s is no whole number; none counts as paid",
              configKey_.c_str());
        redeemed_ = 0;
    }
}

void Rewarder::save()
{
    Json document("{}");
    document.add("active", JSON_BOOL).setBool(active_);
    document.add("amount", JSON_INT).setInt(amount_);
    document.add("temp", JSON_INT).setInt(temp_);
    if (redeemed_ != 0)
        document.add("redeemed", JSON_STRING).setString(std::to_string(redeemed_));
    if (Config* config = ScreenServices::config())
        config->setString(configKey_, document.toString(std::string()));
}

void Rewarder::reset()
{
    configKey_.clear();
    active_ = false;
    amount_ = 0;
    temp_ = 0;
    redeemed_ = 0;
}
