/*
 * Keeps an offer wall's reward state in memory and moves it to and from one JSON text in the
 * configuration. Loading checks each member's type, so a damaged member falls back to its default
 * without spoiling the others. Paid receipts live in a map by ledger: the empty name is stored as
 * "redeemed", the named ones as members of "receipts". The key must be set before loading or
 * saving.
 */
#include "bonus/Rewarder.h"

#include "core/BalanceAmount.h"
#include "core/Config.h"
#include "core/Json.h"
#include "platform/host/OfferWallClient.h"
#include "screens/ScreenServices.h"
#include "utils/ofUtils.h"

#include <string>

int32_t Rewarder::storedTemp(const JsonNode& node) const
{
    // The pending credit reaches the player's balance: a value that is not a
    // whole number a balance holds counts as nothing. (The granted total is
    // bookkeeping only and reads as it is.)
    uint64_t value = 0;
    // A missing member is the normal case of nothing pending, so it is not logged.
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
    // Returns before anything is assigned, so the receipts in memory stay too.
    if (document.isEmpty())
        return;
    JsonNode active = document.get("active");
    // The type is checked before the conversion: a number or a text here reads as false.
    active_ = !active.isNull() && active.type() == JSON_BOOL && active.asBool();
    JsonNode amount = document.get("amount");
    amount_ = !amount.isNull() && amount.type() == JSON_INT ? amount.asInt() : 0;
    temp_ = storedTemp(document.get("temp"));
    // A receipt that does not read counts as none paid: a redemption then
    // pays no more than the balance it reports.
    redeemed_.clear();
    // Zero is not kept, so the map holds only ledgers with something paid, and `getRedeemed`
    // answers 0 for the rest.
    const auto keep = [this](const std::string& ledger, const JsonNode& node) {
        uint64_t total = 0;
        if (BalanceAmount::readTotal(node, total)) {
            if (total != 0)
                redeemed_[ledger] = total;
        } else {
            ofLog(OF_LOG_WARNING, "rewards: a receipt paid of %s is no whole number; none counts as paid",
                  configKey_.c_str());
        }
    };
    JsonNode redeemed = document.get("redeemed");
    if (!redeemed.isNull())
        keep(std::string(), redeemed);
    JsonNode receipts = document.get("receipts");
    if (receipts.isObject()) {
        for (JsonNode entry = receipts.firstChild(); !entry.isNull(); entry.next()) {
            // A name that is no ledger identity is dropped here, and so is gone from the stored
            // text after the next save.
            if (OfferWallClient::Receipt::isLedgerId(entry.name()))
                keep(entry.name(), entry);
            else
                ofLog(OF_LOG_WARNING, "rewards: a receipt paid of %s names no ledger; left out", configKey_.c_str());
        }
    }
}

void Rewarder::setRedeemed(const std::string& ledger, uint64_t receipt)
{
    // Zero means none paid, so the entry goes and `save` writes nothing for it.
    if (receipt == 0)
        redeemed_.erase(ledger);
    else
        redeemed_[ledger] = receipt;
}

uint64_t Rewarder::getRedeemed(const std::string& ledger) const
{
    auto found = redeemed_.find(ledger);
    return found != redeemed_.end() ? found->second : 0;
}

void Rewarder::save()
{
    Json document("{}");
    document.add("active", JSON_BOOL).setBool(active_);
    document.add("amount", JSON_INT).setInt(amount_);
    document.add("temp", JSON_INT).setInt(temp_);
    JsonNode receipts;
    for (const auto& [ledger, total] : redeemed_) {
        if (ledger.empty()) {
            // Written as digits, so the full 64-bit total does not depend on the range of a JSON
            // integer.
            document.add("redeemed", JSON_STRING).setString(std::to_string(total));
            continue;
        }
        // The object is made at the first named ledger; with none, no "receipts" member is
        // written.
        if (receipts.isNull())
            receipts = document.add("receipts", JSON_OBJECT);
        receipts.add(ledger, JSON_STRING).setString(std::to_string(total));
    }
    // The whole text is replaced in one call, so the pending credit and the receipts are stored
    // together.
    if (Config* config = ScreenServices::config())
        config->setString(configKey_, document.toString(std::string()));
}

void Rewarder::reset()
{
    // The stored value stays; a new key must be set before the next load or save.
    configKey_.clear();
    active_ = false;
    amount_ = 0;
    temp_ = 0;
    redeemed_.clear();
}
