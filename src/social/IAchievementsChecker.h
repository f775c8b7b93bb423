#pragma once

#include "core/FactoryObject.h"
#include "model/Game.h"

#include <string>

class AchievementsMng;

// A rule set judging achievements. The manager makes a fresh one through the
// object factory ("achievements_checker") for every check, calls `check` once
// and deletes it; a checker keeps no state of its own and acts only through
// `AchievementsMng::unlock`.
class IAchievementsChecker : public im::FactoryObject {
public:
    ~IAchievementsChecker() override;
    // `key`: the text of the check; `opened` and `groups`: copies of the
    // current game's opened available elements and groups (empty without one).
    virtual void check(AchievementsMng& manager, const std::string& key, const Game::ElementMap& opened,
                       const Game::GroupMap& groups) = 0;
};
