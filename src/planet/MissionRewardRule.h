#pragma once

#include <cstdint>
#include <string>

// The reward of a planet mission: a bonus pack of mana (and every fifth step
// two "hint1") named after the target and the mission's reaction number.
class MissionRewardRule {
public:
    static constexpr int extraEvery = 5;
    static constexpr int manaPerStep = 2;
    static constexpr int reactionsPerStep = 6;
    static constexpr int baseMana = 10;

    struct Pack {
        std::string name;
        // The pack in the registry's JSON form.
        std::string json;
    };

    // The pack of a target and a reaction number above 0.
    static Pack packFor(const std::string& target, int64_t reactionNumber);
    // Registers the pack with the goods registry (replacing an older one of
    // the same name) and returns its name; nothing and an empty name for a
    // reaction number of 0 or below.
    static std::string makeRewardPack(const std::string& target, int64_t reactionNumber);
};
