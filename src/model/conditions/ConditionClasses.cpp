#include "model/conditions/ConditionClasses.h"

#include "core/Factory.h"
#include "model/conditions/Initial.h"

void registerConditionClasses()
{
    IM_FACTORY_REGISTER("initial", Conditions::Initial);
}
