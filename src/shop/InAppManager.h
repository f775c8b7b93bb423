#pragma once

#include <map>
#include <memory>
#include <string>

class BonusPack;

// Stand-in for the in-app purchase manager until the store layer lands: a
// table of products by configuration key, filled by whoever sets it up, with
// the lookups the widgets use. The real manager keeps these names.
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

class InAppManager {
public:
    // Enters (or replaces) the product under its key.
    void addProduct(const InAppProduct& product) { products_[product.getKey()] = product; }
    // The product of a configuration key; null for none.
    InAppProduct* getProduct(const std::string& key);
    // The product of a store id; null for none and for an empty id.
    InAppProduct* getProductById(const std::string& storeId);

private:
    std::map<std::string, InAppProduct> products_;
};

// Whether the starter kit is on offer; false until set.
bool isStarterKitOfferAvailable();
void setStarterKitOfferAvailable(bool available);
