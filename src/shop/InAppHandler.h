#pragma once

#include "core/FactoryObject.h"

#include <string>

// Turns a delivered store purchase into goods. The in-app manager keeps one
// per product, by store product id.
class InAppHandler : public im::FactoryObject {
public:
    // Grants the goods of one purchase (the receipt is not used). False when it
    // grants nothing because the data lacks what the product names: the
    // purchase then stays open, so that a start with the data mended delivers
    // it.
    virtual bool deliver(const std::string& storeId, const std::string& receipt) = 0;
    // Whether the store is asked to consume the purchase once delivered.
    virtual bool isConsumable() = 0;
};
