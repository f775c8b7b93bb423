/*
 * Ties string names to tutorial classes in the object factory, widgets in one call and conditions
 * in the other; layouts and conditions are looked up by these strings, so they must stay when a
 * class is renamed.
 */
#include "tutorial/TutorialClasses.h"

#include "core/Factory.h"
#include "tutorial/TutorialArrow.h"
#include "tutorial/TutorialCreateLava.h"
#include "tutorial/TutorialHand.h"
#include "tutorial/TutorialHintDialog.h"
#include "tutorial/TutorialShowHint.h"
#include "tutorial/TutorialShowSearch.h"

void registerTutorialClasses()
{
    IM_FACTORY_REGISTER("TutorialArrow", TutorialArrow);
    IM_FACTORY_REGISTER("TutorialHand", TutorialHand);
}

void registerTutorialConditions()
{
    IM_FACTORY_REGISTER("tutorial_show_search", TutorialShowSearch);
    IM_FACTORY_REGISTER("tutorial_create_lava", TutorialCreateLava);
    IM_FACTORY_REGISTER("tutorial_hint_dialog", TutorialHintDialog);
    IM_FACTORY_REGISTER("tutorial_show_hint", TutorialShowHint);
}
