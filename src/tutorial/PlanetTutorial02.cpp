/*
 * Answers the hand-over event of the first planet tutorial with an arrow at the toolbar's back
 * button. It listens only between activation and deactivation, and deactivation also removes the
 * arrow.
 */
#include "tutorial/PlanetTutorial02.h"

#include "core/Event.h"
#include "core/EventNames.h"
#include "tutorial/TutorialDirection.h"
#include "ui/Widget.h"
#include "ui/WidgetServices.h"

PlanetTutorial02::PlanetTutorial02() : PlanetTutorialPopup("Planet", kId) {}

PlanetTutorial02::~PlanetTutorial02()
{
    hintPopup_.clear();
}

void PlanetTutorial02::onActivate()
{
    subscribe(kEventShowTut02);
}

void PlanetTutorial02::onDeactivate()
{
    hintPopup_.clear();
    unsubscribeAll();
}

bool PlanetTutorial02::onEvent(const Event& event)
{
    if (event.name == kEventShowTut02 && !isComplete())
        showHint();
    return false;
}

void PlanetTutorial02::showHint()
{
    // Completed before the search for the button, so the hint is used up even when no button is
    // found. A second hand-over event then fails the isComplete() test.
    complete();
    WidgetServices* services = WidgetServices::instance();
    Widget* screen = services != nullptr ? services->getCurrentScreen() : nullptr;
    Widget* toolbar = screen != nullptr ? screen->findChild("toolbar", true) : nullptr;
    // Searched inside the toolbar, so a "back" widget elsewhere on the screen is not picked.
    Widget* back = toolbar != nullptr ? toolbar->findChild("back", true) : nullptr;
    if (back != nullptr)
        hintPopup_.showInWidget("back_popup", "PLANET_HINT1", tutorialDirectionFor(back), back, ofPoint(0, 0, 0));
}
