#pragma once

#include <cstdint>

// STAND-IN until the timed actions land: seconds until the earliest store-sale
// end, always 0 (no sale runs). Its owner replaces this file.
int64_t getInappBonusTimeLeft();
