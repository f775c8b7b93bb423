#include "modes/ModeClasses.h"

#include "core/Factory.h"
#include "modes/ElementSlot.h"

void registerModeClasses()
{
    IM_FACTORY_REGISTER("ElementSlot", ElementSlot);
}
