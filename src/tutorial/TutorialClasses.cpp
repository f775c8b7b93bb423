#include "tutorial/TutorialClasses.h"

#include "core/Factory.h"
#include "tutorial/TutorialArrow.h"
#include "tutorial/TutorialHand.h"

void registerTutorialClasses()
{
    IM_FACTORY_REGISTER("TutorialArrow", TutorialArrow);
    IM_FACTORY_REGISTER("TutorialHand", TutorialHand);
}

void registerTutorialConditions() {}
