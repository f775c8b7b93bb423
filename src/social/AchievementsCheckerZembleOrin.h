#pragma once

#include "social/IAchievementsChecker.h"

// The game's rule set: every rule is tested on every check, whatever the key.
// The key is a CSV row: a reaction's sources and results ("A,B,C,\n"),
// "Follower", "Reviewer", "Fan Club Member", "Mana,<amount>" or empty.
class AchievementsCheckerZembleOrin : public IAchievementsChecker {
public:
    void check(AchievementsMng& manager, const std::string& key, const Game::ElementMap& opened,
               const Game::GroupMap& groups) override;
};

// Registers the rule set under "achievements_checker" (once per process).
void registerAchievementsChecker();
