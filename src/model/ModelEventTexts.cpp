/*
 * Supplies the trace texts for model objects carried by events. Each small function turns one type
 * into a line, and the registration hands these functions to EventValue by type, so it must run
 * before such texts are wanted.
 */
#include "model/ModelEventTexts.h"

#include "core/EventValue.h"
#include "core/StringUtils.h"
#include "model/Game.h"
#include "model/LogicElementInfo.h"
#include "model/LogicEpisode.h"

namespace model_event_texts_detail {

std::string gameText(const Game& game)
{
    // A game without an episode gives an empty name instead of following a null pointer.
    return quoteField(game.getEpisode() != nullptr ? game.getEpisode()->getName() : std::string());
}

std::string elementText(const Game::ElementInfo& element)
{
    return quoteField(element.getName());
}

std::string logicElementText(const LogicElementInfo& element)
{
    return quoteField(element.getName());
}

std::string groupText(const Game::GroupInfo& group)
{
    return quoteField(group.name);
}

std::string reactionText(const Game::ReactionInfo& reaction)
{
    // For sources a,b and result c used twice, the fields are a,b then c then 2.
    return quoteField(reaction.getSources().toString()) + " " + quoteField(reaction.getResults().toString()) + " " +
           std::to_string(reaction.getUseCount());
}

} // namespace model_event_texts_detail

void registerModelEventTexts()
{
    using namespace model_event_texts_detail;
    EventValue::setObjectText<Game>(&gameText);
    EventValue::setObjectText<Game::ElementInfo>(&elementText);
    EventValue::setObjectText<LogicElementInfo>(&logicElementText);
    EventValue::setObjectText<Game::GroupInfo>(&groupText);
    EventValue::setObjectText<Game::ReactionInfo>(&reactionText);
}
