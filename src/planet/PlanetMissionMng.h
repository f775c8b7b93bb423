#pragma once

#include "core/IReload.h"
#include "core/Singleton.h"
#include "core/WriteRegistry.h"
#include "core/WriteRetry.h"
#include "planet/PlanetMission.h"
#include "planet/PlanetTargetSearchEngine.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

// The planet missions: every step of six counted main-game reactions offers a
// target a few reaction passes away (at most four listed, four incomplete);
// opening the target completes it, timed ones expire. Kept in
// "mission_save.xml". Made (and loaded) by the game at start-up, so that its
// save is written again with every store's; main thread only.
class PlanetMissionMng : public Singleton<PlanetMissionMng>, public IReload {
public:
    static constexpr const char* kSaveFile = "mission_save.xml";
    static constexpr int missionStep = 6;
    static constexpr int maxMissions = 4;

    PlanetMissionMng();
    ~PlanetMissionMng() override;

    // One reaction of a main game.
    void onReaction();
    // The same over the names opened in the current game; the random source
    // draws the target (the C library's generator when empty).
    void onReaction(const std::set<std::string>& openedNames,
                    const PlanetTargetSearchEngine::RandomSource& random = PlanetTargetSearchEngine::RandomSource());
    bool canCreateMission() const;
    void createMission(const PlanetTargetSearchEngine::RandomSource& random = PlanetTargetSearchEngine::RandomSource());
    // Lists a mission of the target (nothing for an empty one) and saves.
    void addMission(const std::string& target);
    // Removes the incomplete timed missions whose time has run out; whether any.
    bool removeExpiredMissions();
    // Completes the missions whose targets are among the names; whether any did now.
    bool checkMissionTargets(const std::set<std::string>& openedNames);

    PlanetMission* findMission(const std::string& target) const;
    // Takes the first mission of the target out of the list; the caller owns it.
    std::unique_ptr<PlanetMission> unlinkMission(const std::string& target);
    PlanetMission* findCompletedMission() const;
    int countNewMissions() const;
    int countIncompleteMissions() const;
    const std::vector<std::unique_ptr<PlanetMission>>& getMissions() const { return missions_; }

    // "missions reactions=N created=N count=N", then one indented "mission"
    // line per listed mission, each with a line end.
    std::string dumpSection() const;

    // Writes the mission save; a failed write is logged once, and the missions
    // wait in memory for the next reaction or the end of the pause.
    void save();
    // Writes the save again when its last write failed and the pause after
    // that is over, or at once when the game ends or loses focus.
    void saveIfUnsaved(bool ending = false);
    void load();
    std::string saveText() const;
    bool loadText(const std::string& text, const std::string& source);
    void clear();
    // The owner reloads the missions (clear, load); nothing here.
    void reload() override {}
    static std::string getSavePath();

    int getMissionCreatedNumber() const { return missionCreatedNumber_; }
    int getMissionCount() const { return missionCount_; }
    int getReactionCount() const { return reactionCount_; }
    bool isEnabled() const { return enabled_; }
    PlanetTargetSearchEngine& getTargetSearch() { return targetSearch_; }

private:
    std::vector<std::unique_ptr<PlanetMission>> missions_;
    int missionCreatedNumber_ = 0;
    int missionCount_ = 0;
    int reactionCount_ = 0;
    bool enabled_ = false;
    // Whether the last write failed: the next reaction writes again.
    WriteRetry saveRetry_{"planet missions"};
    // Its writes at frames, focus loss and quit, and after the folder is made again.
    WriteRegistry::Registration writes_;
    PlanetTargetSearchEngine targetSearch_;
};
