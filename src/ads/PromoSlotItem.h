#pragma once

#include <string>

// Stand-in for one promotion of the promotion manager until the advertising
// subsystem lands: an install promotion's link and its reward.
struct PromoSlotItem {
    // The link's parts.
    std::string platform;
    std::string store;
    std::string gameType;
    std::string gameId;
    // The link opened by a click.
    std::string link;
    // The scheme that tells whether the game is installed.
    std::string gamePlatformId;
    // Mana for installing the game; below 1 counts as 1 when present.
    int gameManaReward = 0;
    bool hasManaReward = false;
    std::string gameName;
    // The picture file in the documents folder.
    std::string shopIcon;

    // The reward the promotion pays: 0 without one, else at least 1.
    int reward() const { return !hasManaReward ? 0 : (gameManaReward < 1 ? 1 : gameManaReward); }
    // Whether its "shop_icon" file is in the documents folder.
    bool isReady() const;
};
