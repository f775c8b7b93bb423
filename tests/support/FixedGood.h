#pragma once

#include "shop/Commodity.h"

#include <tinyxml.h>

#include <cstdint>
#include <string>

// A good of a name whose amount a test sets directly; it is never traded and
// ignores additions and consumption.
class FixedGood : public Commodity {
public:
    explicit FixedGood(uint64_t amount, const std::string& name = "mana") : amount(amount)
    {
        TiXmlElement element("Commodity");
        element.SetAttribute("name", name);
        getInfo().load(&element);
    }
    uint64_t getAmount() override { return amount; }
    void add(uint64_t, bool) override {}
    void consume(uint64_t) override {}
    CommodityTradeMode getTradeTerms(float&, uint64_t&) override { return CommodityTradeMode::NotTraded; }
    uint64_t getFree() override { return amount; }
    uint64_t getPaid() override { return 0; }
    const char* getClassName() const override { return "FixedGood"; }
    uint64_t amount;
};
