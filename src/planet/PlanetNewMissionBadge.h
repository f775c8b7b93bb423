#pragma once

#include "ui/Badge.h"

// A badge counting the planet's new missions (layout tag
// "PlanetNewMissionBadge"), taken each time it comes on screen.
class PlanetNewMissionBadge : public Badge {
public:
    void willAppear() override;
};
