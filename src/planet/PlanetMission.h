#pragma once

#include <cstdint>
#include <string>

class TiXmlElement;

// One mission: open the target element for a reward pack. Timed missions end
// at their end time; a mission stays listed after completion until its
// reward is collected.
class PlanetMission {
public:
    // Complete false, never shown; a timed one ends "planet_mission_time"
    // seconds from now. Registers the reward pack.
    PlanetMission(const std::string& target, int64_t reactionNumber, bool timed);
    virtual ~PlanetMission() = default;

    // A "Mission" child of `parent`.
    virtual void save(TiXmlElement* parent) const;
    // Complete flag, reaction number and times of a "Mission" node; the reward
    // pack again. A reaction number outside 0 … 2^31 − 1 reads as 0.
    virtual void load(const TiXmlElement* node);

    const std::string& getTarget() const { return id_; }
    bool isComplete() const { return complete_; }
    int64_t getReactionNumber() const { return reactionNumber_; }
    // Empty for a reaction number of 0.
    const std::string& getRewardPackName() const { return rewardPackName_; }
    int64_t getLastShowTime() const { return lastShowTime_; }
    int64_t getEndTime() const { return endTime_; }

    void markShown();
    // Never shown and not complete.
    bool isNew() const { return lastShowTime_ == 0 && !complete_; }
    bool isTimed() const { return endTime_ > 0; }
    // Seconds to the end time; 0 once passed.
    int64_t secondsLeft() const;
    // Completes the mission when the name is its target; whether it did now.
    bool checkTarget(const std::string& name);
    void buildRewardPack();

private:
    std::string id_;
    bool complete_ = false;
    int64_t reactionNumber_ = 0;
    std::string rewardPackName_;
    int64_t lastShowTime_ = 0;
    int64_t endTime_ = 0;
};
