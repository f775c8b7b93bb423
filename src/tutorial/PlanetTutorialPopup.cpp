/*
 * Gives derived tutorials a popup that is cleared on reset and on destruction.
 */
#include "tutorial/PlanetTutorialPopup.h"

PlanetTutorialPopup::PlanetTutorialPopup(const std::string& layout, const std::string& id) : ATutorial(layout, id) {}

PlanetTutorialPopup::~PlanetTutorialPopup()
{
    popup_.clear();
}

void PlanetTutorialPopup::reset()
{
    ATutorial::reset();
    popup_.clear();
}
