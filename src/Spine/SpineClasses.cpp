#include "Spine/SpineClasses.h"

#include "Spine/SkeletonWidget.h"
#include "core/Factory.h"

void registerSpineClasses()
{
    // Stand-in until the skeleton runtime lands.
    IM_FACTORY_REGISTER("SkeletonWidget", SkeletonWidget);
}
