/*
 * Grants a randomly drawn bonus pack when the commodity is added. add() asks draw() for a pack,
 * remembers it and passes it to the bonus checker; draw() prefers the packs with the surprise
 * prefix, weighted by their chance, and otherwise takes a random pack from the registry. A flag
 * keeps a grant from starting another draw on the same object.
 */
#include "bonus/CommodityBonuspack.h"

#include "bonus/BonusChecker.h"
#include "bonus/BonusPack.h"
#include "screens/ScreenServices.h"
#include "shop/CommodityManager.h"
#include "utils/ofUtils.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* kCandidatePrefix = "surprise_chest";
constexpr const char* kStat = "commodity_random_bonuspack";
constexpr const char* kMessage = "SHOP_INAPP_SUCCESS_MESSAGE";

} // namespace

CommodityTradeMode CommodityBonuspack::getTradeTerms(float& priceFactor, uint64_t& unit)
{
    priceFactor = 1.0f;
    unit = 0;
    return CommodityTradeMode::Buy;
}

size_t CommodityBonuspack::pickWeighted(const std::vector<int64_t>& chances, uint64_t r)
{
    // Returns the first index whose running sum reaches r: for chances 10, 20, 30, r = 10 gives 0,
    // r = 15 gives 1 and r = 31 gives 2. Negative chances count as 0; an r beyond the sum gives 0.
    uint64_t running = 0;
    for (size_t i = 0; i < chances.size(); ++i) {
        running += static_cast<uint64_t>(std::max<int64_t>(chances[i], 0));
        if (running >= r)
            return i;
    }
    return 0;
}

std::shared_ptr<BonusPack> CommodityBonuspack::draw() const
{
    CommodityManager* registry = ScreenServices::instance() != nullptr
                                     ? ScreenServices::instance()->getCommodityManager()
                                     : nullptr;
    if (registry == nullptr)
        return nullptr;
    std::vector<CommodityManager::PackPtr> candidates;
    if (!registry->findBonusPacksByPrefix(kCandidatePrefix, candidates))
        return registry->pickRandomBonusPack(5, true);
    std::vector<int64_t> chances;
    uint64_t total = 0;
    for (const CommodityManager::PackPtr& pack : candidates) {
        chances.push_back(pack->chance);
        // Clamped just as in pickWeighted(), so that r stays within the sum it runs through.
        total += static_cast<uint64_t>(std::max(pack->chance, 0));
    }
    // The test also keeps the remainder from dividing by zero; without any positive chance the
    // candidates are drawn evenly below.
    if (total >= 1)
        return candidates[pickWeighted(chances, static_cast<uint64_t>(std::rand()) % total)];
    return candidates[static_cast<size_t>(std::rand()) % candidates.size()];
}

void CommodityBonuspack::add(uint64_t, bool)
{
    // giveBonus() may add the pack's goods, this one among them, and so come back here; without
    // the flag that could recurse without end.
    if (granting_) {
        ofLog(OF_LOG_WARNING, "bonuspack: a surprise pack lists the surprise chest itself; the inner draw is skipped");
        return;
    }
    std::shared_ptr<BonusPack> pack = draw();
    if (pack == nullptr) {
        ofLog(OF_LOG_WARNING, "bonuspack: no surprise pack and no day-5 pack without mana; nothing granted");
        return;
    }
    // Kept even when no checker is there to grant it.
    lastDrawn_ = pack;
    if (pack->stat.empty())
        pack->stat = kStat;
    BonusChecker* checker = BonusChecker::instance();
    if (checker == nullptr) {
        ofLog(OF_LOG_WARNING, "bonuspack: no bonus checker; %s is not granted", pack->name.c_str());
        return;
    }
    granting_ = true;
    checker->giveBonus(nullptr, pack.get(), kMessage, nullptr);
    granting_ = false;
}
