#include "screens/StatusBarElements.h"

#include "model/GameFlow.h"
#include "screens/ScreenServices.h"

void StatusBarElements::recount()
{
    GameFlow* flow = ScreenServices::gameFlow();
    if (valueLabel() == nullptr || flow == nullptr)
        return;
    // The chain of the package being played: a quest or an event counts its
    // own elements, not the main game's.
    GameFlow::Counts counts = flow->countChainElements(flow->getCurrentGameName(), true);
    setCounts(counts.first, counts.second);
    updateText();
}
