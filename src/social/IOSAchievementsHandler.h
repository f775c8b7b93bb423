#pragma once

#include "social/GameSocialNetwork.h"

#include <map>
#include <string>

// The game network of this platform: the game's achievement ids mapped to the
// service's identifiers by "data/achievements.plist" (a dictionary id ->
// identifier), reported through GameCenterManager.
class IOSAchievementsHandler : public GameSocialNetwork {
public:
    static constexpr const char* kIdListFile = "data/achievements.plist";

    // Reads the id list of the data folder; a missing one maps nothing.
    IOSAchievementsHandler();
    // The id list from a property-list text.
    explicit IOSAchievementsHandler(const std::string& plistText);

    // The service's identifier of an id: "grp." + id when the list lacks it.
    std::string gameCenterId(const std::string& id) const;
    const std::map<std::string, std::string>& ids() const { return ids_; }

    void reportAchievement(const std::string& id, float percent) override;
    void reportScore(int64_t score, const std::string& board) override;
    void showAchievements() override;
    void showLeaderboard(const std::string& board) override;

private:
    void readIds(const std::string& plistText);

    std::map<std::string, std::string> ids_;
};
