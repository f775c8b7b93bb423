/*
 * Makes the class name "Layout", the default for a screen, creatable through the factory.
 */
#include "ui/LayoutClasses.h"

#include "core/Factory.h"
#include "ui/Layout.h"

void registerLayoutClasses()
{
    IM_FACTORY_REGISTER("Layout", Layout);
}
