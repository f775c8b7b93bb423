#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Commodity;
class TiXmlElement;

// One good of a bonus pack. The good is owned by the goods registry for the
// life of the process; copies of a pack share it.
struct BonusPackItem {
    Commodity* commodity = nullptr;
    // Never 0 in an item the readers make. Only the bundle's own packs (XML)
    // hold negative amounts (an offer's discount; granting such an item
    // consumes its magnitude); the JSON reader takes credits only.
    int64_t amount = 0;
    bool showAmount = true;
};

// A named bundle of goods granted at once: a daily-bonus day's pack, a reward,
// the goods of a purchase. Read from the commodities files (XML) and from
// configuration values and server texts (JSON).
class BonusPack {
public:
    BonusPack() = default;

    // Fills the pack from a "BonusPack" element; always true.
    bool loadFromXml(const TiXmlElement* element);
    // Fills the pack from a JSON text; a text that does not parse leaves the
    // defaults. An item's amount is a credit (`BalanceAmount::readCredit`):
    // an item with any other amount is left out, with one log line. Always
    // true.
    bool loadFromJson(const std::string& text);
    // A gift from outside the game (a push message): as `loadFromJson`, but
    // false, with the pack left as it was, when an item's amount is not a
    // credit: such a gift is refused whole.
    bool loadGiftFromJson(const std::string& text);

    // The amount of the first item whose good has that name; 0 without one.
    int64_t getAmount(const std::string& commodityName) const;

    // The pack as one line of JSON: name, stat, header, day, chance,
    // needApply, text, items (name, amount, showAmount each); `consumable` is
    // not written.
    std::string toJson() const;
    // Grants every item in order: a positive amount is added (bought when
    // `paid`), a negative one consumes its magnitude (never below 0).
    void apply(bool paid) const;

    int day = 0;
    int chance = 0;
    std::string name;
    std::string stat;
    std::string header;
    std::vector<BonusPackItem> items;
    bool consumable = true;
    bool needApply = true;
    std::string text;

private:
    // Appends an item when the registry holds the good and the amount is not 0.
    void addItem(const std::string& commodityName, int64_t amount, bool showAmount);
};
