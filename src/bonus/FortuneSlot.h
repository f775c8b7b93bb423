#pragma once

#include <cstdint>
#include <string>

// One prize of the fortune wheel's table: a good's name (or "_JACKPOT_",
// "_CHEST_", "_SPIN_"), its amount, its weight when the wheel is drawn, its
// wins allowed per cycle and, on the wheel, its wins so far.
struct FortuneSlot {
    std::string kind;
    int32_t quantity = 0;
    int32_t appearProb = 0;
    int32_t chooseProb = 0;
    int32_t counter = 0;

    // The slot's member in "fortune_save_counter": kind, "_", quantity.
    std::string counterKey() const { return kind + "_" + std::to_string(static_cast<uint32_t>(quantity)); }
};
