/*
 * Sets two configuration flags for a bought starter kit, and does nothing without a configuration.
 */
#include "bonus/StarterKitBought.h"

#include "core/Config.h"
#include "screens/ScreenServices.h"

void markStarterKitBought()
{
    if (Config* config = ScreenServices::config()) {
        config->setBool("social_net_starter_kit_bought", true);
        config->setBool("inapp_made", true);
    }
}
