#pragma once

#include <map>
#include <string>

// Where a saved store purchase stands. Only the in-app manager moves it on.
enum class PurchaseStatus : int {
    None = 0,
    Bought = 1,     // recorded, goods not yet delivered
    Delivered = 2,  // goods granted; non-consumable products stay here
    Consuming = 3,  // the store was asked to consume it (saved as Delivered)
    Consumed = 4,   // finished
};

// One saved purchase of "purchases.xml".
struct PurchaseRecord {
    std::string name;     // the store product id
    std::string receipt;  // the store's receipt; may be empty
    PurchaseStatus status = PurchaseStatus::None;
};

// The key a purchase is saved under: its receipt, or "_" + the product id
// when it has none.
std::string purchaseKey(const std::string& name, const std::string& receipt);

using PurchaseMap = std::map<std::string, PurchaseRecord>;

// Reads a "purchases.xml" text into the map (emptied first): the first element
// of a key wins, elements without "name" are dropped, a status outside 0..4
// reads 0. False when the text does not parse (the map stays empty).
bool parsePurchases(const std::string& xml, PurchaseMap& purchases);
// The file text of the map, in key order; Consuming is written as Delivered.
std::string serializePurchases(const PurchaseMap& purchases);
