/*
 * Links a button to a mission by target name instead of by pointer, so a mission that has been
 * removed is found as null rather than left dangling.
 */
#include "planet/MissionSlot.h"

#include "planet/PlanetMission.h"
#include "planet/PlanetMissionMng.h"
#include "ui/JButton.h"

MissionSlot::MissionSlot(JButton* button) : button_(button) {}

JButton* MissionSlot::getButton() const
{
    return button_.get();
}

PlanetMission* MissionSlot::findMission() const
{
    if (target_.empty())
        return nullptr;
    PlanetMissionMng* missions = PlanetMissionMng::peek();
    return missions != nullptr ? missions->findMission(target_) : nullptr;
}

// The button stays attached, so the slot can be given a new target.
void MissionSlot::clear()
{
    target_.clear();
    seconds_ = 0;
}
