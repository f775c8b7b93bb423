/*
 * Ties three data-file names to the classes built for them; the first name differs from its class
 * name.
 */
#include "social/SocialClasses.h"

#include "core/Factory.h"
#include "social/AchievementsLayout.h"
#include "social/SocialCheck.h"
#include "social/SocialSelector.h"

void registerSocialClasses()
{
    // Achievements.
    IM_FACTORY_REGISTER("LayoutAchievements", AchievementsLayout);
    IM_FACTORY_REGISTER("SocialCheck", SocialCheck);
    IM_FACTORY_REGISTER("SocialSelector", SocialSelector);
}
