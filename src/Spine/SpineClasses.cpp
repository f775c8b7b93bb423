#include "Spine/SpineClasses.h"

#include "Spine/SkeletonWidget.h"
#include "core/Factory.h"

void registerSpineClasses()
{
    IM_FACTORY_REGISTER("SkeletonWidget", SkeletonWidget);
}
