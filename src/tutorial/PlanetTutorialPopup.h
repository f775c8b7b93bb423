#pragma once

#include "tutorial/ATutorial.h"
#include "tutorial/TutorialPopup.h"

// A screen tutorial with an arrow popup that a reset clears.
class PlanetTutorialPopup : public ATutorial {
public:
    PlanetTutorialPopup(const std::string& layout, const std::string& id);
    ~PlanetTutorialPopup() override;

    void reset() override;

protected:
    TutorialPopup popup_;
};
