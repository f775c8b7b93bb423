#include "screens/ScreenClasses.h"

#include "core/Factory.h"
#include "screens/ElementWidget.h"
#include "screens/GroupImage.h"

void registerScreenClasses()
{
    IM_FACTORY_REGISTER("GroupImage", GroupImage);
    IM_FACTORY_REGISTER("ElementWidget", ElementWidget);
}
