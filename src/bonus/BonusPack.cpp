/*
 * Fills a bonus pack from XML or JSON, writes it as JSON and grants its goods. Both readers hand
 * their items to addItem, which looks the good up in the registry, so an item they make points to
 * a known good and has an amount other than 0. JSON amounts must first pass as credits, while XML
 * ones may be negative; apply therefore both adds and consumes.
 */
#include "bonus/BonusPack.h"

#include "core/BalanceAmount.h"
#include "core/Json.h"
#include "core/XmlUtils.h"
#include "screens/ScreenServices.h"
#include "shop/Commodity.h"
#include "utils/ofUtils.h"

#include <tinyxml.h>

#include <algorithm>
#include <limits>

namespace {

// True only for the JSON literal true; a missing member gives the default.
bool bonusPackFlag(const JsonNode& node, bool missing)
{
    if (node.isNull())
        return missing;
    return node.type() == JSON_BOOL && node.asBool();
}

} // namespace

void BonusPack::addItem(const std::string& commodityName, int64_t amount, bool showAmount)
{
    Commodity* commodity = ScreenServices::commodity(commodityName);
    // Dropped without a log line. The XML reader relies on this for unknown goods and for a
    // missing amount, which it passes as 0.
    if (commodity == nullptr || amount == 0)
        return;
    items.push_back(BonusPackItem{commodity, amount, showAmount});
}

bool BonusPack::loadFromXml(const TiXmlElement* element)
{
    name = xmlAttrString(element, "name", "");
    stat = xmlAttrString(element, "stat", "");
    header = xmlAttrString(element, "header", "");
    day = xmlAttrInt(element, "day", 0);
    chance = xmlAttrInt(element, "chance", 0);
    consumable = xmlAttrInt(element, "consumable", 1) != 0;
    needApply = xmlAttrInt(element, "needApply", 1) != 0;
    text = xmlAttrString(element, "text", "");
    if (element == nullptr)
        return true;
    // Items are appended to those already held, while the fields above are replaced.
    for (const TiXmlElement* child = element->FirstChildElement("Commodity"); child != nullptr;
         child = child->NextSiblingElement("Commodity")) {
        addItem(xmlAttrString(child, "name", ""), xmlAttrInt(child, "amount", 0),
                xmlAttrInt(child, "show_amount", 1) != 0);
    }
    return true;
}

bool BonusPack::loadFromJson(const std::string& source)
{
    Json json(source);
    JsonNode root = json.root();
    if (root.isNull() || !root.isObject()) {
        ofLog(OF_LOG_WARNING, "bonus pack: a text that is no JSON object; the pack keeps its defaults");
        return true;
    }
    name = root.get("name").asString();
    stat = root.get("stat").asString();
    header = root.get("header").asString();
    day = root.get("day").asInt();
    chance = root.get("chance").asInt();
    consumable = bonusPackFlag(root.get("consumable"), true);
    needApply = bonusPackFlag(root.get("needApply"), true);
    text = root.get("text").asString();
    JsonNode list = root.get("items");
    // Without an items array the fields read above still stand.
    if (!list.isArray())
        return true;
    for (JsonNode item = list.firstChild(); !item.isNull(); item.next()) {
        if (!item.isObject())
            continue;
        // A pack from the configuration, a server or a file of the documents
        // folder grants its amounts: one that is not a credit leaves its item
        // out (a good the registry lacks is left out without a word).
        const std::string good = item.get("name").asString();
        uint64_t amount = 0;
        if (ScreenServices::commodity(good) == nullptr)
            continue;
        if (!BalanceAmount::readCredit(item.get("amount"), amount)) {
            BalanceAmount::logRefusal("bonus pack", ("the amount of " + good + " in the pack " + name).c_str(), false);
            continue;
        }
        addItem(good, static_cast<int64_t>(amount), bonusPackFlag(item.get("showAmount"), true));
    }
    return true;
}

bool BonusPack::loadGiftFromJson(const std::string& source)
{
    // Tests the amounts before a field is written, because loadFromJson fills the pack as it goes.
    // With amounts 10 and -5 that method would keep the 10 and drop the -5; here the gift is
    // refused and the pack stays untouched. An amount is tested even when its good is unknown.
    Json json(source);
    JsonNode list = json.root().get("items");
    if (list.isArray()) {
        for (JsonNode item = list.firstChild(); !item.isNull(); item.next()) {
            uint64_t amount = 0;
            if (item.isObject() && !BalanceAmount::readCredit(item.get("amount"), amount))
                return false;
        }
    }
    return loadFromJson(source);
}

int64_t BonusPack::getAmount(const std::string& commodityName) const
{
    // Amounts are not summed: mana 5 followed by mana 7 gives 5. The good is tested for null
    // because an item pushed straight into items, as the install handler does, has not gone
    // through addItem.
    for (const BonusPackItem& item : items) {
        if (item.commodity != nullptr && item.commodity->getName() == commodityName)
            return item.amount;
    }
    return 0;
}

std::string BonusPack::toJson() const
{
    // Reading this text back does not restore every pack: loadFromJson then gives consumable its
    // default of true and leaves out negative amounts.
    Json json("{}");
    JsonNode root = json.root();
    root.add("name", JSON_STRING).setString(name);
    root.add("stat", JSON_STRING).setString(stat);
    root.add("header", JSON_STRING).setString(header);
    root.add("day", JSON_INT).setInt(day);
    root.add("chance", JSON_INT).setInt(chance);
    root.add("needApply", JSON_BOOL).setBool(needApply);
    root.add("text", JSON_STRING).setString(text);
    JsonNode list = root.add("items", JSON_ARRAY);
    for (const BonusPackItem& item : items) {
        JsonNode entry = list.add("", JSON_OBJECT);
        entry.add("name", JSON_STRING).setString(item.commodity != nullptr ? item.commodity->getName() : "");
        // The readers give 32-bit amounts; a merged sum beyond them is held at the limit.
        int64_t amount = std::clamp<int64_t>(item.amount, std::numeric_limits<int>::min(),
                                             std::numeric_limits<int>::max());
        // After the clamp the cast cannot overflow; 3000000000 is written as 2147483647.
        entry.add("amount", JSON_INT).setInt(static_cast<int>(amount));
        entry.add("showAmount", JSON_BOOL).setBool(item.showAmount);
    }
    return json.toString("");
}

void BonusPack::apply(bool paid) const
{
    // The pack itself is not changed, so a second call grants the goods again. Neither needApply
    // nor consumable is looked at here.
    for (const BonusPackItem& item : items) {
        if (item.commodity == nullptr)
            continue;
        // An amount of -5 becomes -4, then 4, and 5 after the cast. Adding 1 before the negation
        // matters for the lowest int64_t value, which a plain minus would overflow.
        if (item.amount >= 0)
            item.commodity->add(static_cast<uint64_t>(item.amount), paid);
        else
            item.commodity->consume(static_cast<uint64_t>(-(item.amount + 1)) + 1);
    }
}
