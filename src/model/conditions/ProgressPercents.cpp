/*
 * Computes a percentage from opened and total counts, for one named package or for the main chain,
 * and uses it for both the test and the text.
 */
#include "model/conditions/ProgressPercents.h"

#include "core/TextFormat.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "model/ModelServices.h"
#include "utils/ofUtils.h"

#include <tinyxml.h>

namespace Conditions {

void ProgressPercents::load(const TiXmlElement* element)
{
    const char* percents = element != nullptr ? element->Attribute("percents") : nullptr;
    percents_ = percents != nullptr ? ofToInt(percents) : 0;
    const char* game = element != nullptr ? element->Attribute("game") : nullptr;
    // An empty name selects the main chain in `getValue`, the same as a missing attribute.
    game_ = game != nullptr ? game : "";
    LogicCondition::load(element);
}

uint64_t ProgressPercents::getValue() const
{
    ModelServices* services = ModelServices::instance();
    GameFlow* flow = services != nullptr ? services->getGameFlow() : nullptr;
    if (flow == nullptr)
        return 0;
    uint64_t opened = 0;
    uint64_t total = 0;
    if (!game_.empty()) {
        Game* game = flow->getGame(game_);
        if (game == nullptr)
            return 0;
        Game::Progress progress = game->getProgress(true, false);
        opened = progress.first;
        total = progress.second;
    } else {
        GameFlow::Counts counts = flow->countMainChainElements(std::string(), true);
        opened = counts.first;
        total = counts.second;
    }
    // Multiplying first keeps the fraction from being lost: 199 of 200 gives 19900 / 200 = 99. The
    // zero test prevents a division by zero.
    return total == 0 ? 0 : opened * 100 / total;
}

bool ProgressPercents::check()
{
    // The first test also keeps a negative value from becoming a huge number in the cast.
    return percents_ > 0 && getValue() >= static_cast<uint64_t>(percents_);
}

std::string ProgressPercents::getProgressText()
{
    // Pads to two digits: 7 becomes "07", while 100 stays "100".
    return formatText("%02d", static_cast<int>(getValue()));
}

} // namespace Conditions
