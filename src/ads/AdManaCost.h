#pragma once

#include <string>

// The data of "event_ad_mana_cost": what a network credited, for the
// statistics. Owned by the sender, valid while the event is delivered.
struct AdManaCost {
    int kind = 0;
    int amount = 0;
    std::string network;

    // "fullscreen", "video", "rewarded" or "unknown".
    static std::string kindName(int kind);
};
