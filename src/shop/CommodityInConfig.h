#pragma once

#include "shop/Commodity.h"

#include <cstdint>
#include <string>

// A good whose amount lives only in the configuration, as a free part and a
// paid part under two keys, read with `commodityReadUInt`. No operation saves
// the configuration: the frame update writes it once per frame.
class CommodityInConfig : public Commodity {
public:
    CommodityInConfig(std::string freeKey, std::string paidKey);

    uint64_t getAmount() override;
    void add(uint64_t amount, bool paid) override;
    void consume(uint64_t amount) override;
    uint64_t getFree() override;
    uint64_t getPaid() override;

    const std::string& getFreeKey() const { return freeKey_; }
    const std::string& getPaidKey() const { return paidKey_; }

    // Stores the value under the paid or free key, then sends the change.
    void setAmount(uint64_t value, bool paid);

protected:
    static uint64_t readKey(const std::string& key) { return commodityReadUInt(key); }
    static void writeKey(const std::string& key, uint64_t value) { commodityWriteUInt(key, value); }

private:
    std::string freeKey_;
    std::string paidKey_;
};
