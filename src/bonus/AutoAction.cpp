#include "bonus/AutoAction.h"

#include "core/Config.h"
#include "screens/ScreenServices.h"

const AutoAction::ActionData* AutoAction::findAction(const std::string&) const
{
    return nullptr;
}

int64_t AutoAction::getTimeout() const
{
    Config* config = ScreenServices::config();
    return config != nullptr ? config->getInt("auto_action_timeout") : 7200;
}

void AutoAction::onPurchase(const std::string&)
{
    ++purchases_;
}

int64_t getInappBonusTimeLeft()
{
    return 0;
}
