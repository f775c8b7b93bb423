#include "menus/MenuClasses.h"

#include "core/Factory.h"
#include "menus/DragResetWidget.h"
#include "menus/EpisodeButton.h"
#include "menus/GalleryControl.h"
#include "menus/GalleryWidget.h"
#include "menus/LayoutMainMenu.h"
#include "menus/MainMenuGallery.h"
#include "menus/PlayMenu.h"
#include "menus/PlayMenuLandscape.h"
#include "menus/ResetControl.h"
#include "menus/TreeMainGame.h"

void registerMenuClasses()
{
    // Widgets.
    IM_FACTORY_REGISTER("GalleryWidget", GalleryWidget);
    IM_FACTORY_REGISTER("MainMenuGallery", MainMenuGallery);
    IM_FACTORY_REGISTER("GalleryControl", GalleryControl);
    IM_FACTORY_REGISTER("ResetControl", ResetControl);
    IM_FACTORY_REGISTER("DragResetWidget", DragResetWidget);
    // One class under two tags, through one creator.
    IM_FACTORY_REGISTER_CREATOR("EpisodeButton", &im::Factory::createInstance<EpisodeButton>);
    IM_FACTORY_REGISTER_CREATOR("EpisodeControl", &im::Factory::createInstance<EpisodeButton>);

    // Screens.
    IM_FACTORY_REGISTER("LayoutMainMenu", LayoutMainMenu);
    IM_FACTORY_REGISTER("PlayMenu", PlayMenu);
    IM_FACTORY_REGISTER("PlayMenuLandscape", PlayMenuLandscape);
    IM_FACTORY_REGISTER("TreeMainGame", TreeMainGame);
}
