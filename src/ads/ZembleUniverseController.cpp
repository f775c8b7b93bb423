/*
 * Shows or hides the showcase entry on each appearance. Reaching the required element count
 * exactly is enough; without a config or a game flow the entry is hidden.
 */
#include "ads/ZembleUniverseController.h"

#include "core/Config.h"
#include "model/GameFlow.h"
#include "screens/ScreenServices.h"

void ZembleUniverseController::willAppear()
{
    Widget::willAppear();
    Config* config = ScreenServices::config();
    GameFlow* flow = ScreenServices::gameFlow();
    const bool shown = config != nullptr && flow != nullptr &&
                       flow->getOpenedElementsMap().size() >= config->getUInt("social_net_universe_show_with") &&
                       config->getBool("social_net_show_zemble_universe");
    setVisible(shown);
}
