/*
 * Supplies the creators behind SocialManager::createHandler, so requests for "facebook" or
 * "twitter" posted before this runs are dropped.
 */
#include "social/SocialHandlerClasses.h"

#include "core/Factory.h"
#include "social/FaceBookHandler.h"
#include "social/IOSTwitterHandler.h"

void registerSocialHandlerClasses()
{
    IM_FACTORY_REGISTER_CREATOR("facebook", &im::Factory::createInstance<FaceBookHandler>);
    IM_FACTORY_REGISTER_CREATOR("twitter", &im::Factory::createInstance<IOSTwitterHandler>);
}
