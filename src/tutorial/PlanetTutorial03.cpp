/*
 * Announces a new planet mission after a short delay. onActivate() arms countdown_, update() runs
 * it down and showHint() fires once when it reaches zero. A countdown of zero or less means idle.
 */
#include "tutorial/PlanetTutorial03.h"

#include "planet/PlanetMissionMng.h"
#include "tutorial/TutorialDirection.h"
#include "ui/Widget.h"
#include "ui/WidgetServices.h"

PlanetTutorial03::PlanetTutorial03() : PlanetTutorialPopup("Groups", kId) {}

PlanetTutorial03::~PlanetTutorial03()
{
    hintPopup_.clear();
}

void PlanetTutorial03::onActivate()
{
    if (PlanetMissionMng::instance().countNewMissions() != 0)
        countdown_ = JTime::fromSeconds(1.0);
}

// Leaves countdown_ running: the hint can still come after the screen has changed.
void PlanetTutorial03::onDeactivate()
{
    hintPopup_.clear();
}

void PlanetTutorial03::update(const JTime& elapsed)
{
    if (countdown_ <= JTime())
        return;
    // With ticks of 0.4 s, 1.0 falls to 0.6, 0.2 and -0.2; the last one shows the hint, and later
    // ticks stop at the first test.
    countdown_ -= elapsed;
    if (countdown_ <= JTime())
        showHint();
}

void PlanetTutorial03::showHint()
{
    complete();
    WidgetServices* services = WidgetServices::instance();
    Widget* screen = services != nullptr ? services->getCurrentScreen() : nullptr;
    Widget* toolbar = screen != nullptr ? screen->findChild("toolbar", true) : nullptr;
    Widget* planet = toolbar != nullptr ? toolbar->findChild("planet", true) : nullptr;
    // The tutorial is already complete here, so a missing button or one that has "popup" gets no
    // later try.
    if (planet == nullptr || planet->has("popup"))
        return;
    hintPopup_.showInWidget("planet_popup", "NEW_MISSION_AVAILABLE", tutorialDirectionFor(planet), planet,
                            ofPoint(0, 0, 0));
}
