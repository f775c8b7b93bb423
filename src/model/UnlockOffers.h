#pragma once

#include "core/FactoryObject.h"

#include <cstdint>
#include <optional>
#include <string>

// The seller of locked packages for mana. The game flow creates one by the
// factory name "UnlockGameWidget" the first time it loads packages (none when
// no class is registered under it), keeps it for its whole life and calls
// `init` once right after creating it.
class UnlockOffers : public im::FactoryObject {
public:
    static constexpr const char* kFactoryName = "UnlockGameWidget";

    ~UnlockOffers() override;
    virtual void init() = 0;
    // The mana price the offer asks for the package while it sells the
    // package for mana in this edition; none otherwise. A locked package's
    // face shows it, and the offer box asks it.
    virtual std::optional<uint64_t> offeredPrice(const std::string& package) = 0;
};
