#pragma once

#include <memory>
#include <string>
#include <utility>

class BonusPack;

// A product of the store under its configuration key: its store id and its
// current promotion bonus.
class InAppProduct {
public:
    InAppProduct() = default;
    InAppProduct(std::string key, std::string storeId, std::shared_ptr<BonusPack> bonus = nullptr)
        : key_(std::move(key)), storeId_(std::move(storeId)), bonus_(std::move(bonus))
    {
    }

    const std::string& getKey() const { return key_; }
    const std::string& getStoreId() const { return storeId_; }
    // The product's current promotion bonus; null for none.
    std::shared_ptr<BonusPack> getBonus() const { return bonus_; }
    void setBonus(std::shared_ptr<BonusPack> bonus) { bonus_ = std::move(bonus); }

private:
    std::string key_;
    std::string storeId_;
    std::shared_ptr<BonusPack> bonus_;
};
