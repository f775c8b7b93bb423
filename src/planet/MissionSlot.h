#pragma once

#include "core/WeakRef.h"

#include <string>

class JButton;
class PlanetMission;

// One slot button of the mission row and the target of the mission it shows.
// The mission itself is looked up in the manager at each use: missions come
// and go (collected, expired, reloaded) while the slot stays.
class MissionSlot {
public:
    explicit MissionSlot(JButton* button);

    JButton* getButton() const;
    const std::string& getTarget() const { return target_; }
    void setTarget(const std::string& target) { target_ = target; }
    // The listed mission of the target; null for an empty slot or a mission
    // that is gone.
    PlanetMission* findMission() const;
    // No mission, 0 seconds.
    void clear();
    int getSeconds() const { return seconds_; }
    void setSeconds(int seconds) { seconds_ = seconds; }

private:
    WeakRef<JButton> button_;
    std::string target_;
    int seconds_ = 0;
};
