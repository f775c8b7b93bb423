// The class names of the data files: every name of the widget, screen,
// effector, transition, goods and product tables creates its class in its
// family, or is listed with the subsystem that will bring it and creates
// nothing yet; a name asked for in another family creates nothing.
#include "animation/EffectorWidget.h"
#include "application/Application.h"
#include "application/ZembleOrinGame.h"
#include "core/Factory.h"
#include "model/IZembleGame.h"
#include "shop/Commodity.h"
#include "support/NullDevice.h"
#include "ui/Layout.h"
#include "ui/LayoutManager.h"
#include "ui/LayoutSwitchAnimation.h"
#include "ui/Widget.h"

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace {

// Picks the type that create() passes to im::Factory::create as template argument, so one name can
// be asked for as different kinds. "crossfade" shows the difference: as Transition it gives
// LayoutSwitchAnimationCrossFade, as Effector it gives nothing. A new value needs its own case in
// create() too.
enum class Family { Widget, Object, Layout, Effector, Transition, Commodity, Game };

// One expectation: ask for name in family and compare the class of what comes back. A class name
// with an empty owner must match exactly, an empty class name with an empty owner means that
// nothing is created, and a filled owner also means that nothing is created, whatever className
// says.
struct Row {
    // Part of the question, not just a label: the same name may stand in two rows with different
    // families and different answers. "LayoutAlphabetView" gives nothing as Layout and its own
    // class as Widget, and both rows are checked.
    Family family;
    // The tag as the data files spell it, which need not be the class name: "Text" makes a Label
    // and "move_up" an EffectorWidgetMoveBottom. Other spellings of a tag, such as "text" and
    // "BUTTON", have rows of their own.
    const char* name;
    // The exact dynamic class as classOf() spells it, so a subclass created in its place fails the
    // row. "ClipWidget" therefore expects plain "Widget". An empty string equals what classOf()
    // returns for null.
    const char* className;
    // The subsystem that brings the class; empty: it exists now.
    const char* owner;
};

// The demangled dynamic class of the object, or "" for null.
std::string classOf(const im::FactoryObject* object)
{
    // Null has to be answered first, because typeid on a dereferenced null pointer throws
    // std::bad_typeid. The empty result lets callers check "nothing was created" with the same
    // string comparison as a class name.
    if (object == nullptr)
        return std::string();
    // Set by __cxa_demangle: 0 means success, and with anything else the raw type name is used
    // below.
    int status = 0;
    // The pointer is dereferenced so that typeid looks up the class of the object itself;
    // typeid(object) would name the pointer type for every row. With null for buffer and length
    // the call allocates the text itself. A global class Label has the raw name "5Label" here and
    // comes out as "Label".
    char* text = abi::__cxa_demangle(typeid(*object).name(), nullptr, nullptr, &status);
    // Copies the text, since the buffer is released on the next line. If demangling failed, the
    // raw name is kept: a failing row then still shows what was made, while an empty string would
    // pass for "nothing was created".
    std::string out = status == 0 && text != nullptr ? text : typeid(*object).name();
    // The demangler allocates with malloc, so the text goes back through free and not delete.
    // After a failure text is null, which free accepts.
    std::free(text);
    return out;
}

// What the name creates in its family.
std::unique_ptr<im::FactoryObject> create(Family family, const std::string& name)
{
    // Null is a normal answer here, not an error: it is what a name without a class in this family
    // leaves behind, and classOf() turns it into an empty string.
    im::FactoryObject* made = nullptr;
    // The cases differ only in the template argument, which must be known at compile time, so a
    // family read from a row needs this switch. Each result converts implicitly to
    // im::FactoryObject*, hence a type added here has to derive from it. There is no default: a
    // family without a case would leave made null and look like an unknown name.
    switch (family) {
    case Family::Widget:
        made = im::Factory::create<Widget>(name);
        break;
    case Family::Object:
        // Asks for the common base itself, so the result needs no conversion. The table uses this
        // for names such as "ColorFrame", which creates a JColorFrame here but nothing when the
        // last row asks for it as a Widget.
        made = im::Factory::create<im::FactoryObject>(name);
        break;
    case Family::Layout:
        made = im::Factory::create<Layout>(name);
        break;
    case Family::Effector:
        made = im::Factory::create<EffectorWidget>(name);
        break;
    case Family::Transition:
        // "none" in this family is a real name and not an empty answer: it creates a
        // LayoutSwitchAnimationInstant.
        made = im::Factory::create<LayoutSwitchAnimation>(name);
        break;
    case Family::Commodity:
        made = im::Factory::create<Commodity>(name);
        break;
    case Family::Game:
        // The game object is created but not initialised. The test of the episode tree calls
        // init() and shutdown() itself.
        made = im::Factory::create<IZembleGame>(name);
        break;
    }
    // The raw pointer becomes owned here, so the caller's unique_ptr deletes the object when it
    // leaves scope. A null pointer gives an empty unique_ptr, whose get() is null again for
    // classOf().
    return std::unique_ptr<im::FactoryObject>(made);
}

// Rows are independent of each other, and their order carries no meaning for the check. Several
// names may lead to one class, as "Fortune" and "MessageBoxFortune" both do. To add a data file
// name, add a row with the family it is asked for in; where the name must stay unknown to another
// family, add a second row there with an empty class name, as for "crossfade" under Effector.
const Row kRows[] = {
        {Family::Widget, "ConditionCheckerWidget", "ConditionCheckerWidget", ""},
        {Family::Widget, "GroupImage", "GroupImage", ""},
        {Family::Widget, "SkeletonWidget", "SkeletonWidget", ""},
        {Family::Widget, "Widget", "Widget", ""},
        {Family::Widget, "ScrollView", "ScrollView", ""},
        {Family::Widget, "BkgImage", "BkgImage", ""},
        {Family::Widget, "RectWidget", "RectWidget", ""},
        {Family::Widget, "ToolbarButton", "ToolbarButton", ""},
        {Family::Widget, "Dialog", "Dialog", ""},
        {Family::Widget, "ElementWidget", "ElementWidget", ""},
        {Family::Widget, "PageController", "PageController", ""},
        {Family::Widget, "ResetControl", "ResetControl", ""},
        {Family::Widget, "Badge", "Badge", ""},
        {Family::Widget, "QuestProgressBadge", "QuestProgressBadge", ""},
        {Family::Widget, "GameProgressWidget", "GameProgressWidget", ""},
        {Family::Widget, "ManaWidget", "ManaWidget", ""},
        {Family::Widget, "DragResetWidget", "DragResetWidget", ""},
        {Family::Widget, "ScoreWidget", "ScoreWidget", ""},
        {Family::Widget, "ProgressBarWidget", "ProgressBarWidget", ""},
        {Family::Widget, "RadialProgressBarWidget", "RadialProgressBarWidget", ""},
        {Family::Widget, "TabWidget", "TabWidget", ""},
        {Family::Widget, "VersionWidget", "VersionWidget", ""},
        {Family::Widget, "EventSwitchWidget", "EventSwitchWidget", ""},
        {Family::Widget, "DynamicImage", "DynamicImage", ""},
        {Family::Widget, "WidgetArrange", "WidgetArrange", ""},
        {Family::Widget, "GalleryControl", "GalleryControl", ""},
        {Family::Widget, "ParallaxController", "ParallaxController", ""},
        {Family::Widget, "SWFAnim", "SWFAnim", ""},
        {Family::Widget, "HintDialog", "HintDialog", ""},
        {Family::Widget, "ReactionLogWidget", "ReactionLogWidget", ""},
        {Family::Widget, "ReactionLogItem", "ReactionLogItem", ""},
        {Family::Widget, "GroupLandscapeGameWidget", "GroupLandscapeGameWidget", ""},
        {Family::Widget, "GroupLandscapeWidgetElements", "GroupLandscapeWidgetElements", ""},
        {Family::Widget, "GroupLandscapeWidgetGroups", "GroupLandscapeWidgetGroups", ""},
        {Family::Widget, "GroupPortraitWidgetGroups", "GroupPortraitWidgetGroups", ""},
        {Family::Widget, "SynergyWidget", "SynergyWidget", ""},
        {Family::Widget, "StaticHintItem", "StaticHintItem", ""},
        {Family::Widget, "StatusBarElements", "StatusBarElements", ""},
        {Family::Widget, "StatusBarGroups", "StatusBarGroups", ""},
        {Family::Widget, "StatusBarProgress", "StatusBarProgress", ""},
        {Family::Widget, "StatusBarPentagram", "StatusBarPentagram", ""},
        {Family::Widget, "StatusBarItem", "StatusBarItem", ""},
        {Family::Widget, "StatusBarActionBox", "StatusBarActionBox", ""},
        {Family::Widget, "StatusBarGoal", "StatusBarGoal", ""},
        {Family::Widget, "StatusBarQuestEndMsg", "StatusBarQuestEndMsg", ""},
        {Family::Widget, "StatusBarControl", "StatusBarControl", ""},
        {Family::Widget, "NextEpisodeWidget", "NextEpisodeWidget", ""},
        {Family::Widget, "HintItem", "HintItem", ""},
        {Family::Widget, "ShopItem", "ShopItem", ""},
        {Family::Widget, "SPentagramItem", "SPentagramItem", ""},
        {Family::Widget, "PriceTag", "PriceTag", ""},
        {Family::Widget, "ShopToolbarButton", "ShopToolbarButton", ""},
        {Family::Widget, "FrameItemTimer", "FrameItemTimer", ""},
        {Family::Widget, "InAppWidget", "InAppWidget", ""},
        {Family::Widget, "ProductID", "ProductID", ""},
        {Family::Widget, "CommodityQuantity", "CommodityQuantity", ""},
        {Family::Widget, "RewardCommodity", "RewardCommodity", ""},
        {Family::Widget, "AdditionalControll", "AdditionalControll", ""},
        {Family::Widget, "MiniShop", "MiniShop", ""},
        {Family::Widget, "MessageBoxFortune", "MessageBoxFortune", ""},
        {Family::Widget, "BonusPackWidget", "BonusPackWidget", ""},
        {Family::Widget, "CommodityWidget", "CommodityWidget", ""},
        {Family::Widget, "FirstVisitBonus", "FirstVisitBonus", ""},
        {Family::Widget, "StarterKitTimer", "StarterKitTimer", ""},
        {Family::Widget, "InappTimer", "InappTimer", ""},
        {Family::Widget, "ChestButton", "ChestButton", ""},
        {Family::Widget, "MainMenuGallery", "MainMenuGallery", ""},
        {Family::Widget, "GalleryWidget", "GalleryWidget", ""},
        {Family::Widget, "AlphabetLine", "AlphabetLine", ""},
        {Family::Widget, "AlphabetWidget", "AlphabetWidget", ""},
        {Family::Widget, "EpisodeButton", "EpisodeButton", ""},
        {Family::Widget, "Zarovuda", "Zarovuda", ""},
        {Family::Widget, "ZuzavErur", "ZuzavErur", ""},
        {Family::Widget, "PuzzleUndoWidget", "PuzzleUndoWidget", ""},
        {Family::Widget, "ElementSlot", "ElementSlot", ""},
        {Family::Widget, "TutorialArrow", "TutorialArrow", ""},
        {Family::Widget, "TutorialHand", "TutorialHand", ""},
        {Family::Widget, "SocialCheck", "SocialCheck", ""},
        {Family::Widget, "SocialSelector", "SocialSelector", ""},
        {Family::Widget, "CloudSyncControl", "CloudSyncControl", ""},
        {Family::Widget, "EpisodePromoWidget", "EpisodePromoWidget", ""},
        {Family::Widget, "MainMenuPromoWidget", "MainMenuPromoWidget", ""},
        {Family::Widget, "ReactionResultPromoWidget", "ReactionResultPromoWidget", ""},
        {Family::Widget, "FeaturedImage", "FeaturedImage", ""},
        {Family::Widget, "ZembleUniverseWidget", "ZembleUniverseWidget", ""},
        {Family::Widget, "ZembleUniverseController", "ZembleUniverseController", ""},
        {Family::Widget, "PromoButtonSelector", "PromoButtonSelector", ""},
        {Family::Widget, "UniverseGameWidget", "UniverseGameWidget", ""},
        {Family::Widget, "Text", "Label", ""},
        {Family::Widget, "PropertyText", "PropertyLabel", ""},
        {Family::Widget, "Image", "JImage", ""},
        {Family::Widget, "ImageScale9", "JImageScale9", ""},
        {Family::Widget, "Button", "JButton", ""},
        {Family::Widget, "CheckButton", "JCheckButton", ""},
        {Family::Widget, "RadioButton", "JRadioButton", ""},
        {Family::Widget, "ClipWidget", "Widget", ""},
        {Family::Widget, "Quote", "QuoteWidget", ""},
        {Family::Widget, "Animation", "AnimatedImage", ""},
        {Family::Widget, "PeriodicAnimation", "PeriodicAnimatedImage", ""},
        {Family::Widget, "PaneController", "PaneControllerWidget", ""},
        {Family::Widget, "Grid", "GridWidget", ""},
        {Family::Widget, "Particles", "ParticleWidget", ""},
        {Family::Widget, "AnimController", "AnimationController", ""},
        {Family::Widget, "AnimPlayer", "JAnimPlayer", ""},
        {Family::Object, "ColorFrame", "JColorFrame", ""},
        {Family::Object, "PositionFrame", "JPositionFrame", ""},
        {Family::Object, "ScaleFrame", "JScaleFrame", ""},
        {Family::Object, "RotateFrame", "JRotateFrame", ""},
        {Family::Object, "EventFrame", "JEventFrame", ""},
        {Family::Object, "VisibleFrame", "JVisibleFrame", ""},
        {Family::Object, "SkeletonFrame", "JSkeletonFrame", ""},
        {Family::Object, "Target", "JTarget", ""},
        {Family::Object, "Anim", "JAnim", ""},
        {Family::Widget, "ShowNoAds", "NoAdsInappControl", ""},
        {Family::Widget, "Fortune", "MessageBoxFortune", ""},
        {Family::Widget, "BonusList", "BonusScrollList", ""},
        {Family::Widget, "ShowStarterKit", "StarterKitControl", ""},
        {Family::Widget, "EpisodeControl", "EpisodeButton", ""},
        {Family::Widget, "ResetBtnAnim", "ResetBtnAnimator", ""},
        {Family::Widget, "Notification", "NotificationWidget", ""},
        {Family::Object, "facebook", "FaceBookHandler", ""},
        {Family::Layout, "Layout", "Layout", ""},
        {Family::Layout, "LayoutGroups", "LayoutGroups", ""},
        {Family::Layout, "LayoutGroupsLandscape", "LayoutGroupsLandscape", ""},
        {Family::Layout, "LayoutReaction", "LayoutReaction", ""},
        {Family::Layout, "LayoutReactionResultPortrait", "LayoutReactionResultPortrait", ""},
        {Family::Layout, "LayoutReactionResultLandscape", "LayoutReactionResultLandscape", ""},
        {Family::Layout, "LayoutHint1", "LayoutHint1", ""},
        {Family::Layout, "LayoutShop", "LayoutShop", ""},
        {Family::Layout, "LayoutMainMenu", "LayoutMainMenu", ""},
        {Family::Layout, "PlayMenu", "PlayMenu", ""},
        {Family::Layout, "PlayMenuLandscape", "PlayMenuLandscape", ""},
        {Family::Layout, "QuestsMenu", "QuestsMenu", ""},
        {Family::Layout, "PuzzlesMenu", "PuzzlesMenu", ""},
        {Family::Layout, "MiniGamesMenu", "MiniGamesMenu", ""},
        {Family::Layout, "TreeMainGame", "TreeMainGame", ""},
        {Family::Layout, "LayoutOptions", "LayoutOptions", ""},
        {Family::Layout, "LayoutOptionsLandscape", "LayoutOptionsLandscape", ""},
        {Family::Layout, "LayoutLanguage", "LayoutLanguage", ""},
        {Family::Layout, "LayoutCredits", "LayoutCredits", ""},
        {Family::Layout, "LayoutEncyclopedia", "LayoutEncyclopedia", ""},
        {Family::Layout, "LayoutAlphabetView", "", ""},  // a widget: no screen class
        {Family::Layout, "LayoutAlphabetViewPortrait", "LayoutAlphabetViewPortrait", ""},
        {Family::Layout, "PuzzleLayout", "PuzzleLayout", ""},
        {Family::Layout, "PuzzlePortraitLayout", "PuzzlePortraitLayout", ""},
        {Family::Layout, "UndoLayout", "UndoLayout", ""},
        {Family::Layout, "UniverseGameLayout", "UniverseGameLayout", ""},
        {Family::Layout, "LootsieLayout", "LootsieLayout", ""},
        {Family::Layout, "Teaser", "LayoutTeaser", ""},
        {Family::Layout, "PinCode", "LayoutPinCode", ""},
        {Family::Layout, "LayoutAchievements", "AchievementsLayout", ""},
        {Family::Effector, "ActionRepeat", "ActionRepeat", ""},
        {Family::Effector, "ActionGroup", "ActionGroup", ""},
        {Family::Effector, "ActionChain", "ActionChain", ""},
        {Family::Effector, "move_up", "EffectorWidgetMoveBottom", ""},
        {Family::Effector, "move_left", "EffectorWidgetMoveLeft", ""},
        {Family::Effector, "EfxPopup", "EffectorWidgetPopup", ""},
        {Family::Effector, "EfxAlpha", "EffectorWidgetAlpha", ""},
        {Family::Effector, "EfxAlphaAmp", "EffectorWidgetAlphaAmp", ""},
        {Family::Effector, "EfxMove", "EffectorWidgetMove", ""},
        {Family::Effector, "EfxMoveSin", "EffectorWidgetMoveSin", ""},
        {Family::Effector, "EfxRotateSin", "EffectorWidgetRotateSin", ""},
        {Family::Effector, "EfxVisible", "EffectorWidgetSetVisible", ""},
        {Family::Effector, "EfxScale", "EffectorWidgetScale", ""},
        {Family::Effector, "EfxScaleAmp", "EffectorWidgetScaleAmp", ""},
        {Family::Effector, "EfxAniImg", "ActionAniImage", ""},
        {Family::Effector, "EfxRotate", "ActionRotate", ""},
        {Family::Effector, "EfxRotateBy", "ActionRotateBy", ""},
        {Family::Effector, "EfxWait", "ActionWait", ""},
        {Family::Effector, "EfxScaleXY", "ActionScale", ""},
        {Family::Effector, "EfxButtonScaleXY", "ActionButtonScale", ""},
        {Family::Effector, "EfxColor", "ActionColor", ""},
        {Family::Effector, "EfxMoveSpline", "ActionMoveSpline", ""},
        {Family::Effector, "EfxSendCmd", "ActionSendCmd", ""},
        {Family::Effector, "EfxSendEvent", "ActionSendEvent", ""},
        {Family::Effector, "EfxPlaySound", "ActionPlaySound", ""},
        {Family::Effector, "EfxMarkedForDelete", "ActionMarkedForDelete", ""},
        {Family::Effector, "EfxPostProcess", "PostProcessAction", ""},
        {Family::Transition, "none", "LayoutSwitchAnimationInstant", ""},
        {Family::Transition, "crossfade", "LayoutSwitchAnimationCrossFade", ""},
        {Family::Transition, "crossfade2", "LayoutSwitchAnimationCrossFade2", ""},
        {Family::Transition, "crossfade_planet", "LayoutSwitchAnimationCrossFadePlanet", ""},
        {Family::Commodity, "mana", "CommodityMana", ""},
        {Family::Commodity, "hint1", "CommodityHint1", ""},
        {Family::Commodity, "hint2", "CommodityHint2", ""},
        {Family::Commodity, "hint3", "CommodityHint3", ""},
        {Family::Commodity, "dotted", "CommodityFrameDotted", ""},
        {Family::Commodity, "gray", "CommodityFrameGray", ""},
        {Family::Commodity, "disable_repetitions", "CommodityDisableRepetitions", ""},
        {Family::Commodity, "disable_repetitions_frame", "CommodityDisableRepetitionsFrame", ""},
        {Family::Commodity, "light1", "CommodityLight1", ""},
        {Family::Commodity, "light2", "CommodityLight2", ""},
        {Family::Commodity, "light3", "CommodityLight3", ""},
        {Family::Commodity, "key", "CommodityKey", ""},
        {Family::Commodity, "luck", "CommodityLuck", ""},
        {Family::Commodity, "noads_com", "CommodityNoAds", ""},
        {Family::Commodity, "undo1", "CommodityUndo", ""},
        {Family::Commodity, "bonuspack", "CommodityBonuspack", ""},
        {Family::Object, "bonus_subscribe", "BonusHandlerSubscribe", ""},
        {Family::Object, "bonus_install", "BonusHandlerInstalledGame", ""},
        {Family::Game, "current_game", "ZembleOrinGame", ""},
        {Family::Object, "achievements_checker", "AchievementsCheckerZembleOrin", ""},
        {Family::Widget, "CloudSyncProgressLabel", "ZOCloudSyncProgressLabel", ""},
        {Family::Object, "ZembleOrinSaveConverter", "ZOSaveConverter", ""},
        {Family::Widget, "GroupLandscapeGameWidget", "GroupLandscapeGameWidget", ""},
        {Family::Widget, "StatusBarArtDescHeader", "StatusBarArtDescHeader", ""},
        {Family::Widget, "ArtifactSubmit", "ArtifactSubmit", ""},
        {Family::Widget, "ArtifactsMenu", "ArtifactsMenu", ""},
        {Family::Widget, "ArtifactsLandscapeLayout", "ArtifactsLandscapeLayout", ""},
        {Family::Widget, "ArtifactsPortraitLayout", "ArtifactsPortraitLayout", ""},
        {Family::Widget, "ArtifactsDesc", "ArtifactsDesc", ""},
        {Family::Commodity, "ha_fifty_fifty", "CommodityArtHint1", ""},
        {Family::Commodity, "ha_show_group", "CommodityArtHint2", ""},
        {Family::Commodity, "ha_show_ele", "CommodityArtHint3", ""},
        {Family::Widget, "ArtefactPromoWidget", "ArtefactPromoWidget", ""},
        {Family::Widget, "ArtifactsBadge", "ArtifactsBadge", ""},
        {Family::Widget, "LayoutSantaProgress", "LayoutSantaProgress", ""},
        {Family::Widget, "LayoutPrincessProgress", "LayoutPrincessProgress", ""},
        {Family::Widget, "LayoutOrinVsVaskProgress", "LayoutOrinVsVaskProgress", ""},
        {Family::Widget, "LayoutQADProgress", "LayoutQADProgress", ""},
        {Family::Widget, "LayoutSurvivorProgress", "LayoutSurvivorProgress", ""},
        {Family::Widget, "Layout20thProgress", "Layout20thProgress", ""},
        {Family::Widget, "PlanetWidget", "PlanetWidget", ""},
        {Family::Widget, "PlanetLayout", "PlanetLayout", ""},
        {Family::Widget, "PlanetMissionWidget", "PlanetMissionWidget", ""},
        {Family::Widget, "PlanetNewMissionBadge", "PlanetNewMissionBadge", ""},
        {Family::Widget, "PlanetCinemaElement", "PlanetCinemaElement", ""},
        // Tags match without regard to case; the teaser layouts' widgets; names
        // asked for in another family create nothing.
        {Family::Widget, "text", "Label", ""},
        {Family::Widget, "BUTTON", "JButton", ""},
        {Family::Effector, "efxmove", "EffectorWidgetMove", ""},
        {Family::Layout, "teaser", "LayoutTeaser", ""},
        {Family::Widget, "ElementImage", "TeaserElementImage", ""},
        {Family::Widget, "BlinkFullScreen", "BlinkFullScreen", ""},
        {Family::Widget, "TeaserTextFromLeft", "TeaserTextFromLeft", ""},
        {Family::Widget, "TeaserTextAlpha", "TeaserTextAlpha", ""},
        {Family::Widget, "FloatingElements", "FloatingElements", ""},
        {Family::Widget, "FlyingElements", "FlyingElements", ""},
        {Family::Widget, "LayoutAlphabetView", "LayoutAlphabetView", ""},
        {Family::Effector, "crossfade", "", ""},
        {Family::Widget, "ColorFrame", "", ""},
};

// Gives each test a device for its whole body. The Application is left to the tests, which build
// it as a local, so it is constructed after the device is set and destroyed before the device is
// taken away.
class VocabularyTest : public ::testing::Test {
protected:
    // Runs before the test body, so the device is already in place when the body constructs its
    // Application and when the factory constructs objects.
    void SetUp() override { Device::setInstance(new NullDevice); }
    // Runs after the body has returned, when its local Application and the objects it created are
    // gone; none of them is destroyed without a device set.
    void TearDown() override { Device::setInstance(nullptr); }
};

} // namespace

// Walks the whole table and compares, for each row, the class of what create() returns with the
// expected one. The checks are EXPECT and carry the row's name, so one wrong name does not hide
// those behind it and the output says which rows differ.
TEST_F(VocabularyTest, EveryNameCreatesItsClassOrWaitsForItsOwner)
{
    // Constructed before the first name is asked for and alive until the loop is over.
    // Application::setInstance() is not called here: creating these objects is tested without an
    // installed application, unlike in the episode tree test below.
    Application application;
    for (const Row& row : kRows) {
        // Holds the object for one turn of the loop, so each one is deleted before the next name
        // is asked for and before the application goes.
        std::unique_ptr<im::FactoryObject> made = create(row.family, row.name);
        // The take-over outlasts the test that causes it, so the class behind "TreeMainGame"
        // depends on which tests ran earlier in this process. Asking the game first makes the row
        // hold in either order: "TreeMainGame" before the take-over, by the last branch, and
        // "ZOTreeMainGame" after it. The name is wrapped in std::string because comparing two
        // const char pointers would compare addresses. This branch has to come before the general
        // ones, which would insist on the row's className.
        if (std::string(row.name) == "TreeMainGame" && ZembleOrinGame::hasTakenOverEpisodeTree())
            EXPECT_EQ(classOf(made.get()), "ZOTreeMainGame");
        else if (row.owner[0] != '\0')
            EXPECT_EQ(classOf(made.get()), "") << row.name << " (" << row.owner << ")";
        else
            EXPECT_EQ(classOf(made.get()), row.className) << row.name;
    }
}

// Checks the step above the factory: LayoutManager::createByClass() falls back to a plain Layout
// where the factory alone gives nothing. "LayoutAlphabetView" shows the difference, as its Layout
// row in the table expects no object while a Layout is expected here. A screen named with a wrong
// class therefore still yields an object.
TEST_F(VocabularyTest, ScreenClassesOfTheLayoutRegistry)
{
    // Has to outlive the screens, which are created and deleted inside the loop below.
    Application application;
    // Pairs the class attribute of a screen with the class that must come out. There is no way to
    // write "nothing" as in Row, since a screen is expected in every case.
    struct Case {
        // Matched without regard to case as in the table: "teaser" has to find the entry "Teaser".
        const char* className;
        // Compared with the dynamic class, so "Layout" means exactly the plain screen and not
        // merely something derived from it.
        const char* want;
    };
    // A widget class, or an unknown one, gives a plain screen.
    const Case cases[] = {{"teaser", "LayoutTeaser"},
                          {"LayoutAlphabetView", "Layout"},
                          {"LayoutAlphabetViewPortrait", "LayoutAlphabetViewPortrait"},
                          {"NoSuchScreen", "Layout"}};
    for (const Case& c : cases) {
        // The test owns the screen it gets and deletes it at the end of each turn.
        std::unique_ptr<Layout> screen(LayoutManager::createByClass(c.className));
        // classOf() takes the common base, to which the Layout pointer converts. Were the fallback
        // missing, the result would be an empty string instead of "Layout", and the message would
        // name the class that was asked for.
        EXPECT_EQ(classOf(screen.get()), c.want) << c.className;
    }
}

// Asks for the same name before and after the game object starts, and expects another class the
// second time. The change belongs to the process and is not undone at the end, which is why the
// other test on this name asks hasTakenOverEpisodeTree() before it compares.
TEST_F(VocabularyTest, TheProductObjectTakesOverTheEpisodeTree)
{
    Application application;
    // The application is installed for the whole life of the started game, from before its
    // creation until after shutdown().
    Application::setInstance(&application);
    // Created ahead of the game object, so it shows the class the name stood for until then. It is
    // made in any case, but its class is checked only if no take-over has happened yet.
    std::unique_ptr<im::FactoryObject> before(im::Factory::create<Layout>("TreeMainGame"));
    // An earlier start-up in this process may have taken it over already.
    if (!ZembleOrinGame::hasTakenOverEpisodeTree()) {
        // Without the condition around it this would fail whenever an earlier test in the process
        // had started the game, as "ZOTreeMainGame" would already come back.
        EXPECT_EQ(classOf(before.get()), "TreeMainGame");
    }

    // Asked for by its interface: the test needs just init() and shutdown(), and the table already
    // checks that the class is ZembleOrinGame.
    std::unique_ptr<IZembleGame> game(im::Factory::create<IZembleGame>("current_game"));
    // An ASSERT and not an EXPECT, because the next line dereferences the pointer.
    ASSERT_NE(game, nullptr);
    game->init();
    // A fresh object has to be asked for, since the one in before keeps the class it was created
    // with.
    std::unique_ptr<im::FactoryObject> after(im::Factory::create<Layout>("TreeMainGame"));
    // Needs no condition, unlike the first check: whether this game took the tree over or an
    // earlier one did, the new class must come back now.
    EXPECT_EQ(classOf(after.get()), "ZOTreeMainGame");
    // Shut down while the application is still installed; the game object itself is deleted later,
    // when the locals go out of scope.
    game->shutdown();
    // Clears the global pointer while the local application still exists, so it is not left
    // pointing at a destroyed object for the next test.
    Application::setInstance(nullptr);
}
