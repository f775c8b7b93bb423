/*
 * Binds class-name strings to the planet's widget types, so the object factory can build them by
 * name; code or layouts that use these strings depend on their exact spelling.
 */
#include "planet/PlanetClasses.h"

#include "core/Factory.h"
#include "planet/PlanetCinemaElement.h"
#include "planet/PlanetLayout.h"
#include "planet/PlanetMissionWidget.h"
#include "planet/PlanetNewMissionBadge.h"
#include "planet/PlanetWidget.h"

void registerPlanetTypes()
{
    IM_FACTORY_REGISTER("PlanetWidget", PlanetWidget);
    IM_FACTORY_REGISTER("PlanetLayout", PlanetLayout);
    IM_FACTORY_REGISTER("PlanetMissionWidget", PlanetMissionWidget);
    IM_FACTORY_REGISTER("PlanetNewMissionBadge", PlanetNewMissionBadge);
    IM_FACTORY_REGISTER("PlanetCinemaElement", PlanetCinemaElement);
}
