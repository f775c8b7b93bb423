#pragma once

#include "core/EventListener.h"
#include "tutorial/PlanetTutorialPopup.h"

// "tut_planet_2" on "Planet": on "e_show_tut_02" completes and points at the
// toolbar's "back" button ("PLANET_HINT1") until the screen changes.
class PlanetTutorial02 : public PlanetTutorialPopup, public EventListener {
public:
    static constexpr const char* kId = "tut_planet_2";

    PlanetTutorial02();
    ~PlanetTutorial02() override;

    void onActivate() override;
    void onDeactivate() override;
    bool onEvent(const Event& event) override;

    TutorialPopup& getHintPopup() { return hintPopup_; }

private:
    void showHint();

    TutorialPopup hintPopup_;
};
