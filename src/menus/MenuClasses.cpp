/*
 * Fills the object factory with the menus' widgets and screens, so that a tag or class name held
 * as text can be turned into an object. All of it is one flat run of registrations with no state
 * of its own, and the many headers are included because the factory needs each complete type. The
 * string is the lookup key, and it need not equal the C++ class name.
 */
#include "menus/MenuClasses.h"

#include "core/Factory.h"
#include "menus/AlphabetLine.h"
#include "menus/AlphabetWidget.h"
#include "menus/DragResetWidget.h"
#include "menus/EpisodeButton.h"
#include "menus/GalleryControl.h"
#include "menus/GalleryWidget.h"
#include "menus/LayoutAlphabetView.h"
#include "menus/LayoutAlphabetViewPortrait.h"
#include "menus/LayoutCredits.h"
#include "menus/LayoutEncyclopedia.h"
#include "menus/LayoutLanguage.h"
#include "menus/LayoutMainMenu.h"
#include "menus/LayoutOptions.h"
#include "menus/LayoutOptionsLandscape.h"
#include "menus/LayoutPinCode.h"
#include "menus/LayoutTeaser.h"
#include "menus/MainMenuGallery.h"
#include "menus/MiniGamesMenu.h"
#include "menus/PlayMenu.h"
#include "menus/PlayMenuLandscape.h"
#include "menus/PuzzlesMenu.h"
#include "menus/QuestsMenu.h"
#include "menus/ResetBtnAnimator.h"
#include "menus/ResetControl.h"
#include "menus/TeaserWidgetClasses.h"
#include "menus/TreeMainGame.h"

void registerMenuClasses()
{
    // The teaser widgets have a registration function of their own; calling it from here gives
    // them to whoever registers the menus.
    registerTeaserWidgetClasses();
    // Widgets.
    IM_FACTORY_REGISTER("GalleryWidget", GalleryWidget);
    IM_FACTORY_REGISTER("MainMenuGallery", MainMenuGallery);
    IM_FACTORY_REGISTER("GalleryControl", GalleryControl);
    IM_FACTORY_REGISTER("ResetControl", ResetControl);
    IM_FACTORY_REGISTER("DragResetWidget", DragResetWidget);
    // The key is shorter than the class name, so renaming the class must leave this string alone.
    IM_FACTORY_REGISTER("ResetBtnAnim", ResetBtnAnimator);
    // One class under two tags, through one creator.
    IM_FACTORY_REGISTER_CREATOR("EpisodeButton", &im::Factory::createInstance<EpisodeButton>);
    // An object made under this tag has the same type as one made under "EpisodeButton", so its
    // C++ type does not tell which tag was used.
    IM_FACTORY_REGISTER_CREATOR("EpisodeControl", &im::Factory::createInstance<EpisodeButton>);
    IM_FACTORY_REGISTER("AlphabetWidget", AlphabetWidget);
    IM_FACTORY_REGISTER("AlphabetLine", AlphabetLine);
    // A widget panel; as a screen class it makes a plain screen.
    IM_FACTORY_REGISTER("LayoutAlphabetView", LayoutAlphabetView);

    // Screens.
    IM_FACTORY_REGISTER("LayoutMainMenu", LayoutMainMenu);
    IM_FACTORY_REGISTER("PlayMenu", PlayMenu);
    IM_FACTORY_REGISTER("PlayMenuLandscape", PlayMenuLandscape);
    IM_FACTORY_REGISTER("TreeMainGame", TreeMainGame);
    IM_FACTORY_REGISTER("QuestsMenu", QuestsMenu);
    IM_FACTORY_REGISTER("PuzzlesMenu", PuzzlesMenu);
    IM_FACTORY_REGISTER("MiniGamesMenu", MiniGamesMenu);
    IM_FACTORY_REGISTER("LayoutOptions", LayoutOptions);
    IM_FACTORY_REGISTER("LayoutOptionsLandscape", LayoutOptionsLandscape);
    // Found as "PinCode", without the "Layout" of the class name; "Teaser" below is shortened in
    // the same way.
    IM_FACTORY_REGISTER("PinCode", LayoutPinCode);
    IM_FACTORY_REGISTER("LayoutLanguage", LayoutLanguage);
    IM_FACTORY_REGISTER("LayoutCredits", LayoutCredits);
    IM_FACTORY_REGISTER("LayoutAlphabetViewPortrait", LayoutAlphabetViewPortrait);
    IM_FACTORY_REGISTER("LayoutEncyclopedia", LayoutEncyclopedia);
    IM_FACTORY_REGISTER("Teaser", LayoutTeaser);
}
