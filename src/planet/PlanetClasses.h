#pragma once

// Enters the planet's widgets and its screen class into the object factory
// ("PlanetWidget", "PlanetLayout", "PlanetMissionWidget",
// "PlanetNewMissionBadge", "PlanetCinemaElement"). Once per process.
void registerPlanetTypes();
