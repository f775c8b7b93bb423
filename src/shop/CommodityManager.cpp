/*
 * Keeps goods and bonus packs in two maps sorted by name, filled from XML files and then from
 * packs saved as JSON in the configuration. For goods the first entry of a name wins, while a
 * later pack replaces an earlier one, so the load order decides what remains. Goods are handed out
 * as plain pointers that end with clear(), packs as shared handles. Random draws walk the pack map
 * and weigh the fitting entries by their chance.
 */
#include "shop/CommodityManager.h"

#include "addons/ofxDirList.h"
#include "bonus/BonusPack.h"
#include "core/Config.h"
#include "core/Device.h"
#include "core/Factory.h"
#include "core/JMutexLock.h"
#include "core/Json.h"
#include "core/XmlUtils.h"
#include "math/ofMath.h"
#include "shop/Commodity.h"
#include "utils/ofUtils.h"

#include <tinyxml.h>

#include <utility>

namespace {

const std::string kCommoditiesFile = "commodities.xml";
const std::string kCommoditiesSuffix = "_commodities.xml";
const std::string kSavedPackPrefix = "bonus_pack_";

bool commodityFileName(const std::string& name)
{
    // The strict size test refuses a bare "_commodities.xml" and keeps the subtraction below from
    // wrapping. "commodities.xml" is one character shorter than the suffix and fails here too, so
    // loadFolder does not read it a second time.
    return name.size() > kCommoditiesSuffix.size() && name[0] != '.' &&
           name.compare(name.size() - kCommoditiesSuffix.size(), kCommoditiesSuffix.size(), kCommoditiesSuffix) == 0 &&
           name.find('/') == std::string::npos;
}

} // namespace

CommodityManager::~CommodityManager()
{
    clear();
}

std::unique_ptr<Commodity> CommodityManager::createGood(const std::string& name)
{
    return std::unique_ptr<Commodity>(im::Factory::create<Commodity>(name));
}

void CommodityManager::loadFolder(const std::string& folder)
{
    // Read first so that its goods win over goods of the same name in the other files.
    loadFile(folder + "/" + kCommoditiesFile);
    for (const std::string& entry : ofxDirList::listDir(folder)) {
        if (commodityFileName(entry))
            loadFile(folder + "/" + entry);
    }
    // Comes last so that a saved pack replaces a pack of the same name from the files.
    loadSavedBonusPacks();
}

void CommodityManager::loadFile(const std::string& path)
{
    Device* device = Device::instance();
    std::string text;
    if (device == nullptr || !device->readResource(path, text))
        return;
    TiXmlDocument document;
    if (!xmlParseDocument(document, text, path)) {
        ofLog(OF_LOG_WARNING, "goods: %s does not parse; nothing loaded from it", path.c_str());
        return;
    }
    const TiXmlElement* root = document.FirstChildElement("Commodities");
    if (root == nullptr)
        return;
    for (const TiXmlElement* element = root->FirstChildElement("Commodity"); element != nullptr;
         element = element->NextSiblingElement("Commodity")) {
        std::string name = xmlAttrString(element, "name", "");
        // The good already registered stays, so pointers handed out by get() remain valid and its
        // loaded info is not overwritten.
        if (name.empty() || goods_.count(name) != 0)
            continue;
        std::unique_ptr<Commodity> good = createGood(name);
        if (good == nullptr) {
            ofLog(OF_LOG_WARNING, "goods: %s names no good (%s); skipped", name.c_str(), path.c_str());
            continue;
        }
        good->getInfo().load(element);
        goods_.emplace(name, std::move(good));
    }
    // The items of a pack point at goods, and by now the goods of this file are registered.
    for (const TiXmlElement* element = root->FirstChildElement("BonusPack"); element != nullptr;
         element = element->NextSiblingElement("BonusPack")) {
        auto pack = std::make_shared<BonusPack>();
        pack->loadFromXml(element);
        if (pack->chance < 0)
            ofLog(OF_LOG_WARNING, "goods: pack %s has a negative chance; it is never drawn", pack->name.c_str());
        // std::move is only a cast here: the pointer is emptied inside the assignment, after
        // pack->name has served as the key.
        packs_[pack->name] = std::move(pack);
    }
}

void CommodityManager::loadSavedBonusPacks()
{
    Config* config = commodityConfig();
    if (config == nullptr)
        return;
    // The mutex is not recursive, so nothing called while the guard lives may take getLock()
    // again; addBonusPackFromJson takes no lock itself.
    JMutexLock guard(savedPacksLock_);
    std::vector<std::string> keys;
    config->getKeys(keys, kSavedPackPrefix, true);
    for (const std::string& key : keys)
        addBonusPackFromJson(config->getString(key));
}

Commodity* CommodityManager::get(const std::string& name) const
{
    auto found = goods_.find(name);
    return found != goods_.end() ? found->second.get() : nullptr;
}

CommodityManager::PackPtr CommodityManager::getBonusPack(const std::string& name) const
{
    auto found = packs_.find(name);
    if (found != packs_.end())
        return found->second;
    if (name == "bonuspack")
        return pickRandomBonusPack(5, true);
    return nullptr;
}

CommodityManager::PackPtr CommodityManager::pickRandomBonusPack(int day, bool excludeMana) const
{
    std::vector<const PackPtr*> candidates;
    double total = 0.0;
    for (const auto& [name, pack] : packs_) {
        // For day 7 this lets through packs of day 7 and of day 5 but not of day 6; for day 3 only
        // packs of day 3 pass.
        if (pack->day != day && !(day > 4 && pack->day == 5))
            continue;
        if (excludeMana && name.find("mana") != std::string::npos)
            continue;
        // A chance of 0 or less is no chance at all.
        if (pack->chance <= 0)
            continue;
        // Pointers to the map's own handles are enough, since the map does not change during the
        // draw.
        candidates.push_back(&pack);
        total += static_cast<double>(pack->chance);
    }
    if (candidates.empty() || total <= 0.0)
        return nullptr;
    double r = static_cast<double>(ofRandom(0.0f, 1.0f));
    double sum = 0.0;
    const PackPtr* chosen = candidates.front();
    // Chances 1 and 3 give the running sums 0.25 and 1.0, so a draw of 0.2 takes the first pack
    // and 0.6 the second. chosen is set before the test, so when rounding leaves the last sum just
    // below r, the last candidate still wins.
    for (const PackPtr* candidate : candidates) {
        chosen = candidate;
        sum += static_cast<double>((*candidate)->chance) / total;
        if (sum >= r)
            break;
    }
    return *chosen;
}

CommodityManager::PackPtr CommodityManager::addBonusPackFromJson(const std::string& text)
{
    auto pack = std::make_shared<BonusPack>();
    pack->loadFromJson(text);
    // The key is the name found in the text, not the configuration key the text was stored under.
    packs_[pack->name] = pack;
    return pack;
}

void CommodityManager::removeBonusPack(const std::string& name)
{
    packs_.erase(name);
}

bool CommodityManager::findBonusPacksByPrefix(const std::string& prefix, std::vector<PackPtr>& out) const
{
    bool found = false;
    // Names with a common prefix lie side by side in the sorted map, beginning at lower_bound, so
    // the walk can stop at the first name that differs. An empty prefix matches every pack.
    for (auto it = packs_.lower_bound(prefix); it != packs_.end() && it->first.compare(0, prefix.size(), prefix) == 0;
         ++it) {
        out.push_back(it->second);
        found = true;
    }
    return found;
}

void CommodityManager::update(JTime frameTime)
{
    for (auto& [name, good] : goods_)
        good->update(frameTime);
}

std::string CommodityManager::amountsToJson() const
{
    Json json("{}");
    for (const auto& [name, good] : goods_)
        json.add(name, JSON_INT).setUInt(good->getAmount());
    return json.toString("");
}

void CommodityManager::clear()
{
    goods_.clear();
    packs_.clear();
}

std::string CommodityManager::dumpSection() const
{
    std::string out = "goods\n";
    for (const auto& [name, good] : goods_) {
        float factor = 1.0f;
        uint64_t unit = 0;
        // The call needs both output variables, but the dump prints only the mode, as its enum
        // number.
        int mode = static_cast<int>(good->getTradeTerms(factor, unit));
        out += "  good " + name + " class=" + good->getClassName() + " free=" + std::to_string(good->getFree()) +
               " paid=" + std::to_string(good->getPaid()) + " amount=" + std::to_string(good->getAmount()) +
               " trade=" + std::to_string(mode) + "\n";
    }
    for (const auto& [name, pack] : packs_) {
        std::string items;
        for (const BonusPackItem& item : pack->items) {
            if (!items.empty())
                items += ",";
            items += item.commodity->getName() + ":" + std::to_string(item.amount);
        }
        // An empty name or item list is written as "-", so that no field of the line is left
        // blank.
        out += "  pack " + (name.empty() ? std::string("-") : name) + " day=" + std::to_string(pack->day) +
               " chance=" + std::to_string(pack->chance) + " items=" + (items.empty() ? std::string("-") : items) +
               "\n";
    }
    return out;
}
