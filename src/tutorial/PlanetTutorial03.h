#pragma once

#include "core/JTime.h"
#include "tutorial/PlanetTutorialPopup.h"

// "tut_planet_3" on "Groups": when the planet has a new mission, completes one
// second later and points at the toolbar's "planet" button
// ("NEW_MISSION_AVAILABLE") on whatever screen is current then.
class PlanetTutorial03 : public PlanetTutorialPopup {
public:
    static constexpr const char* kId = "tut_planet_3";

    PlanetTutorial03();
    ~PlanetTutorial03() override;

    void onActivate() override;
    void onDeactivate() override;
    void update(const JTime& elapsed) override;

    const JTime& getCountdown() const { return countdown_; }
    TutorialPopup& getHintPopup() { return hintPopup_; }

private:
    void showHint();

    JTime countdown_;
    TutorialPopup hintPopup_;
};
