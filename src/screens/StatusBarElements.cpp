#include "screens/StatusBarElements.h"

#include "model/GameFlow.h"
#include "screens/ScreenServices.h"

void StatusBarElements::recount()
{
    GameFlow* flow = ScreenServices::gameFlow();
    if (valueLabel() == nullptr || flow == nullptr)
        return;
    GameFlow::Counts counts = flow->countMainChainElements(flow->getCurrentGameName(), true);
    setCounts(counts.first, counts.second);
    updateText();
}
