#include "ui/WidgetClasses.h"

#include "core/Factory.h"
#include "ui/RectWidget.h"
#include "ui/Widget.h"

void registerWidgetClasses()
{
    // "Widget" and "ClipWidget" share one creator: clipping comes from attributes.
    IM_FACTORY_REGISTER("Widget", Widget);
    IM_FACTORY_REGISTER("ClipWidget", Widget);
    IM_FACTORY_REGISTER("RectWidget", RectWidget);
}
