/*
 * Reads a threshold and compares it with the current game's number of opened available elements.
 */
#include "model/conditions/CountElements.h"

#include "core/TextFormat.h"
#include "model/Game.h"
#include "model/conditions/ConditionClasses.h"
#include "utils/ofUtils.h"

#include <tinyxml.h>

namespace Conditions {

void CountElements::load(const TiXmlElement* element)
{
    const char* count = element != nullptr ? element->Attribute("count") : nullptr;
    // A missing attribute resets the count, so loading again keeps no old value.
    count_ = count != nullptr ? ofToInt(count) : 0;
    LogicCondition::load(element);
}

bool CountElements::check()
{
    Game* game = currentGame();
    // A negative count must be refused before the cast below, which would turn it into a huge
    // unsigned number.
    if (game == nullptr || count_ <= 0)
        return false;
    return game->getOpenedAvailableElements().size() >= static_cast<size_t>(count_);
}

std::string CountElements::getProgressText()
{
    Game* game = currentGame();
    if (game == nullptr)
        return std::string();
    return formatText("%d", static_cast<int>(game->getOpenedAvailableElements().size()));
}

} // namespace Conditions
