/*
 * Ties the condition classes to their script names and gives them one shared way to reach the
 * current game.
 */
#include "model/conditions/ConditionClasses.h"

#include "core/Factory.h"
#include "model/GameFlow.h"
#include "model/ModelServices.h"
#include "model/conditions/AllElements.h"
#include "model/conditions/AnyElement.h"
#include "model/conditions/AnyElementReaction.h"
#include "model/conditions/CheckElements.h"
#include "model/conditions/CountElements.h"
#include "model/conditions/Initial.h"
#include "model/conditions/ProgressPercents.h"
#include "model/conditions/QuestElements.h"

void registerConditionClasses()
{
    // The string is the key the factory finds the class by, so renaming one breaks scripts that
    // use it. A new condition needs its own line here.
    IM_FACTORY_REGISTER("initial", Conditions::Initial);
    IM_FACTORY_REGISTER("check_elements", Conditions::CheckElements);
    IM_FACTORY_REGISTER("any_element", Conditions::AnyElement);
    IM_FACTORY_REGISTER("any_element_reaction", Conditions::AnyElementReaction);
    IM_FACTORY_REGISTER("count_elements", Conditions::CountElements);
    IM_FACTORY_REGISTER("progress_percents", Conditions::ProgressPercents);
    IM_FACTORY_REGISTER("quest_elements", Conditions::QuestElements);
    IM_FACTORY_REGISTER("all_elements", Conditions::AllElements);
}

namespace Conditions {

Game* currentGame()
{
    ModelServices* services = ModelServices::instance();
    // Looked up afresh on each call, so a condition follows a change of game; callers must test
    // for null.
    GameFlow* flow = services != nullptr ? services->getGameFlow() : nullptr;
    return flow != nullptr ? flow->getCurrentGame() : nullptr;
}

} // namespace Conditions
