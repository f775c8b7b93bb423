/*
 * Counts group layout changes and shows an arrow at the search button when enough come with no
 * element selected between them. onEvent counts in state 0, and step shows the arrow and then
 * finishes for good in state 1.
 */
#include "tutorial/TutorialShowSearch.h"

#include "core/Event.h"
#include "core/EventNames.h"
#include "ui/Widget.h"

TutorialShowSearch::TutorialShowSearch()
{
    subscribe(kEventElementSelected);
    subscribe(kEventGroupLayoutChanged);
}

bool TutorialShowSearch::onEvent(const Event& event)
{
    if (getState() == 0) {
        if (event.name == kEventGroupLayoutChanged)
            ++groupChanges_;
        else if (event.name == kEventElementSelected)
            groupChanges_ = 0;
    }
    return TutorialCondition::onEvent(event);
}

void TutorialShowSearch::step()
{
    Widget* screen = currentScreen();
    if (screen == nullptr)
        return;
    switch (getState()) {
    case 0:
        // The tenth change is the first above 9. A selection after nine sets the count to zero, so
        // ten more are needed.
        if (groupChanges_ > kChangesBeforeArrow) {
            popup_.showAtWidget("tutorial_arrow_search", "HINT_DLG_USE_SEACRH", TutorialPopup::kLeft,
                                screen->findChild("search_button_left", true), ofPoint(0, 0, 0));
            setState(1);
        }
        setSettled(true);
        break;
    case 1:
        unsubscribeAll();
        setState(kDone);
        saveGame();
        setSettled(true);
        break;
    default:
        break;
    }
}
