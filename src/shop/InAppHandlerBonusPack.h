#pragma once

#include "shop/InAppHandler.h"

#include <cstdint>
#include <string>

// The handler of a product described by a configuration key's JSON: grants the
// pack named by "what" and, while "bonusEndTime" has not passed, the extra pack
// named by "bonus", with the success box. The value is read afresh each time.
// A key without a value, or a "what" pack the data lacks, grants nothing and
// leaves the purchase open (one log line naming the product and the pack).
class InAppHandlerBonusPack : public InAppHandler {
public:
    explicit InAppHandlerBonusPack(std::string key) : key_(std::move(key)) {}

    bool deliver(const std::string& storeId, const std::string& receipt) override;
    bool isConsumable() override;

    const std::string& getKey() const { return key_; }

    // The mana amount a "fortumo" store id carries (digits from position 8,
    // held at the largest 32-bit amount); false when no digit stands there.
    static bool fortumoAmount(const std::string& storeId, int64_t& amount);

private:
    std::string key_;
};
