#pragma once

#include "core/EventValue.h"

#include <cstdint>
#include <string>

// The goods as the game flow spends and gives them (hints, ghost elements,
// episode rewards), by name. The goods themselves live above the model; the
// application installs the one implementation (`GameFlow::setGoodsAccess`).
class GoodsAccess {
public:
    virtual ~GoodsAccess() = default;
    virtual bool has(const std::string& name) = 0;
    virtual uint64_t getAmount(const std::string& name) = 0;
    virtual void add(const std::string& name, uint64_t amount, bool paid) = 0;
    virtual void consume(const std::string& name, uint64_t amount) = 0;
    // The good as the data of an event (the goods' own class); none without it.
    virtual EventValue asEventValue(const std::string& name) = 0;
};
