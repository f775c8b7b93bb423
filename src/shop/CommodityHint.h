#pragma once

#include "shop/CommodityInConfig.h"

// A hint good: amounts in the configuration, and one free hint given back when
// the stock has been empty for the recharge interval. The arrival time is kept
// under "<last part of the free key>_timeout" (0 while no countdown runs), so a
// countdown keeps running while the program is closed.
class CommodityHint : public CommodityInConfig {
public:
    CommodityHint(std::string freeKey, std::string paidKey);

    void add(uint64_t amount, bool paid) override;
    CommodityTradeMode getTradeTerms(float& priceFactor, uint64_t& unit) override;
    void update(JTime frameTime) override;
    bool isRecharging() override;

    // The arrival time of the next free hint; 0 while no countdown runs.
    virtual uint64_t getNextRechargeTime();
    virtual int64_t getRechargeInterval();

    const std::string& getRechargeKey() const { return rechargeKey_; }

protected:
    bool isRechargeEnabled() const { return rechargeEnabled_; }

private:
    std::string rechargeKey_;
    bool rechargeEnabled_ = true;
};
