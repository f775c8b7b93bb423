#pragma once

#include "ads/PromoLinkTarget.h"

#include <cstdint>
#include <string>

class PromoEntry;
class PromoFile;

// One promotion of a slot, built from one list entry by its operator. The
// entry and image pointers belong to the promotion manager and stay valid
// while its lock is held.
struct PromoSlotItem {
    int32_t verticalPriority = 0;
    // The weight within its vertical priority.
    int32_t horizontalPriority = 0;
    const PromoEntry* entry = nullptr;
    // The slot's picture; null when the entry names none.
    const PromoFile* image = nullptr;
    // The link's parts.
    std::string platform;
    std::string store;
    std::string gameType;
    std::string gameId;
    // The link opened by a click.
    std::string link;
    // The episode lists' texts.
    std::string header;
    std::string body;
    // Episode kind: 1 all lists, 2 episodes, 3 quests, 4 puzzles.
    int32_t kind = 0;
    // Install promotions: the configuration name, the scheme that tells whether
    // the game is installed, the mana for installing it (a credit, present
    // only when the entry's value is one) and its name.
    std::string configName;
    std::string gamePlatformId;
    int gameManaReward = 0;
    bool hasManaReward = false;
    std::string gameName;
    // The picture's path in the documents folder (the image's, when there is one).
    std::string shopIcon;

    PromoLinkTarget linkTarget() const { return PromoLinkTarget{platform, store, gameType, gameId}; }
    // The entry's id; 0 without an entry.
    int32_t entryId() const;
    // The reward the promotion pays: 0 without one, else a credit.
    int reward() const { return hasManaReward ? gameManaReward : 0; }
    // Whether its picture is in the documents folder.
    bool isReady() const;
};
