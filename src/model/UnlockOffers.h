#pragma once

#include "core/FactoryObject.h"

// The seller of locked packages for mana. The game flow creates one by the
// factory name "UnlockGameWidget" the first time it loads packages (none when
// no class is registered under it), keeps it for its whole life and calls
// `init` once right after creating it.
class UnlockOffers : public im::FactoryObject {
public:
    static constexpr const char* kFactoryName = "UnlockGameWidget";

    ~UnlockOffers() override;
    virtual void init() = 0;
};
