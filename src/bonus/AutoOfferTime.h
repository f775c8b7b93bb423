#pragma once

#include <cstdint>

// When one automatic offer started and ends, in wall-clock seconds since 1970
// (both ends belong to the offer).
struct AutoOfferTime {
    int64_t timeStart = 0;
    int64_t timeEnd = 0;
};
