#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

class BonusPack;

// A store product under its configuration key: the pack it delivers ("what"),
// the key and the store product id.
class InAppProduct {
public:
    InAppProduct() = default;
    InAppProduct(std::string what, std::string key, std::string storeId)
        : what_(std::move(what)), key_(std::move(key)), storeId_(std::move(storeId))
    {
    }

    const std::string& getWhat() const { return what_; }
    const std::string& getKey() const { return key_; }
    const std::string& getStoreId() const { return storeId_; }

    // The product's extra pack now: the key's "bonus" pack (until its
    // "bonusEndTime"), else the "_auto" pack of a running timed action on the
    // store id; none for the starter kit while its offer is closed. `endTime`
    // (may be null) gets the end, 0 for none; callers treat an end in the past
    // as no bonus.
    std::shared_ptr<BonusPack> getBonus(int64_t* endTime = nullptr) const;

private:
    std::string what_;
    std::string key_;
    std::string storeId_;
};
