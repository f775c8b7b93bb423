/*
 * Ties layout tags to widget classes in the object factory, so a teaser layout can create them by
 * name; it has to run before such a layout is built.
 */
#include "menus/TeaserWidgetClasses.h"

#include "core/Factory.h"
#include "menus/BlinkFullScreen.h"
#include "menus/FloatingElements.h"
#include "menus/FlyingElements.h"
#include "menus/TeaserElementImage.h"
#include "menus/TeaserTextAlpha.h"
#include "menus/TeaserTextFromLeft.h"

void registerTeaserWidgetClasses()
{
    IM_FACTORY_REGISTER("BlinkFullScreen", BlinkFullScreen);
    IM_FACTORY_REGISTER("TeaserTextFromLeft", TeaserTextFromLeft);
    IM_FACTORY_REGISTER("TeaserTextAlpha", TeaserTextAlpha);
    IM_FACTORY_REGISTER("FloatingElements", FloatingElements);
    // The tag differs from the class name: it creates the subclass that reads the "element"
    // attribute.
    IM_FACTORY_REGISTER("ElementImage", TeaserElementImage);
    IM_FACTORY_REGISTER("FlyingElements", FlyingElements);
}
