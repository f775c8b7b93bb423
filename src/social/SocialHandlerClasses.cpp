#include "social/SocialHandlerClasses.h"

#include "core/Factory.h"
#include "social/FaceBookHandler.h"

void registerSocialHandlerClasses()
{
    IM_FACTORY_REGISTER_CREATOR("facebook", &im::Factory::createInstance<FaceBookHandler>);
}
