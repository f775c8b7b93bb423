#pragma once

#include "core/JMutex.h"
#include "core/JTime.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class BonusPack;
class Commodity;

// The one registry of goods and bonus packs. Filled at set-up (on the set-up
// thread) from the commodities files and the saved packs; afterwards used on
// the main thread. Packs are shared: a pack replaced or removed here lives on
// for whoever still holds it.
class CommodityManager {
public:
    using PackPtr = std::shared_ptr<BonusPack>;

    CommodityManager() = default;
    ~CommodityManager();
    CommodityManager(const CommodityManager&) = delete;
    CommodityManager& operator=(const CommodityManager&) = delete;

    // "commodities.xml" of the folder, then every other "*_commodities.xml" in
    // name order (names starting with "." skipped), then the saved packs.
    void loadFolder(const std::string& folder);
    // Reads one commodities file: its goods first, then its bonus packs.
    void loadFile(const std::string& path);
    // Registers the pack of every configuration key that begins with "bonus_pack_".
    void loadSavedBonusPacks();

    // The good registered under exactly that name, or null.
    Commodity* get(const std::string& name) const;
    // The pack registered under exactly that name; for "bonuspack" without one,
    // a new draw among the day-5 packs without "mana" in their names (callers
    // draw once and keep the handle). Null otherwise.
    PackPtr getBonusPack(const std::string& name) const;
    // A weighted draw among the packs of that day (day-5 packs also serve every
    // later day); packs with a chance of 0 or less never win. Null without one.
    PackPtr pickRandomBonusPack(int day, bool excludeMana) const;
    // Registers the pack read from the text under its name, replacing an older one.
    PackPtr addBonusPackFromJson(const std::string& text);
    void removeBonusPack(const std::string& name);
    // Appends, in name order, the packs whose names begin with the prefix;
    // true when at least one was appended.
    bool findBonusPacksByPrefix(const std::string& prefix, std::vector<PackPtr>& out) const;

    // Every good's per-frame update, in name order.
    void update(JTime frameTime);
    // {"name": amount, ...} in name order, the amounts exact.
    std::string amountsToJson() const;
    // Drops every good, then every pack.
    void clear();

    // The registry's lock (non-recursive): taken while the saved packs load and
    // by the daily bonus box around reading its plan.
    JMutex& getLock() { return savedPacksLock_; }

    const std::map<std::string, std::unique_ptr<Commodity>>& getGoods() const { return goods_; }
    const std::map<std::string, PackPtr>& getBonusPacks() const { return packs_; }

    // A new good of the class registered under the name (any letter case), or
    // null when the name makes no good.
    static std::unique_ptr<Commodity> createGood(const std::string& name);

    // The registry's section of the program's dump: "goods", then one indented
    // line per good and per pack.
    std::string dumpSection() const;

private:
    std::map<std::string, std::unique_ptr<Commodity>> goods_;
    std::map<std::string, PackPtr> packs_;
    JMutex savedPacksLock_;
};
