#pragma once

#include "shop/InAppProduct.h"

#include <map>
#include <string>

// Stand-in for the in-app purchase manager until the store layer lands: a
// table of products by configuration key, filled by whoever sets it up, with
// the lookups the widgets use. The real manager keeps these names.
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
