#pragma once

#include <cstdint>

class Commodity;

// Spends `amount` of the good: false, changing nothing, for a null good or one
// that holds less; mana always passes while unlimited mana is owned (its
// consume then takes nothing but still sends its events). Main thread.
bool spendCommodity(Commodity* good, uint64_t amount);
