#pragma once

#include "shop/Commodity.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class BonusPack;

// The surprise chest: a good that holds nothing. Adding any amount of it draws
// one pack among the registered packs whose names begin with
// "surprise_chest" (weighted by their chances) and grants it with a reward
// box; without such packs a day-5 pack without mana is drawn.
class CommodityBonuspack : public Commodity {
public:
    uint64_t getAmount() override { return 0; }
    void add(uint64_t amount, bool paid) override;
    void consume(uint64_t) override {}
    CommodityTradeMode getTradeTerms(float& priceFactor, uint64_t& unit) override;
    void update(JTime) override {}
    uint64_t getFree() override { return 0; }
    uint64_t getPaid() override { return 0; }
    const char* getClassName() const override { return "CommodityBonuspack"; }

    // The candidate at which the running total of the chances (negative ones
    // count as 0) first reaches r; the first candidate when none does.
    static size_t pickWeighted(const std::vector<int64_t>& chances, uint64_t r);

    const BonusPack* getLastDrawn() const { return lastDrawn_.get(); }

private:
    std::shared_ptr<BonusPack> draw() const;

    std::shared_ptr<BonusPack> lastDrawn_;
    // A grant of a drawn pack runs now (a pack may list this good itself).
    bool granting_ = false;
};
