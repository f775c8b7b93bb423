/*
 * The count is read once per appearance, not refreshed while shown.
 */
#include "planet/PlanetNewMissionBadge.h"

#include "planet/PlanetMissionMng.h"

void PlanetNewMissionBadge::willAppear()
{
    Badge::willAppear();
    setCounter(PlanetMissionMng::instance().countNewMissions());
}
