#include "menus/MenuClasses.h"

#include "core/Factory.h"
#include "menus/DragResetWidget.h"
#include "menus/GalleryControl.h"
#include "menus/GalleryWidget.h"
#include "menus/ResetControl.h"
#include "menus/TreeMainGame.h"

void registerMenuClasses()
{
    // Stand-in for the menus' gallery until that one lands.
    IM_FACTORY_REGISTER("GalleryWidget", GalleryWidget);
    IM_FACTORY_REGISTER("GalleryControl", GalleryControl);
    IM_FACTORY_REGISTER("ResetControl", ResetControl);
    IM_FACTORY_REGISTER("DragResetWidget", DragResetWidget);
    IM_FACTORY_REGISTER("TreeMainGame", TreeMainGame);
}
