#pragma once

#include <cstdint>
#include <string>

// What an advertisement network's reward paid for: the kind of advertisement
// (0 full screen, 1 video, 2 rewarded), the amount and the network's name.
// The data of "event_ad_mana_cost".
struct AdManaCost {
    int kind = 0;
    uint32_t amount = 0;
    std::string network;
};
