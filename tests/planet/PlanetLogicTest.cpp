/*
 * Tests the PlanetLogic singleton, which holds one element per known planet layer with its opened
 * and shown state, picture and angle. The state comes from the packages' saved progress and from
 * the planet's own save file, and the tests change either one and then have PlanetLogic refresh,
 * reset, save or load. A PlanetWorld supplies the games, clock, configuration and documents and
 * has to exist before instance() is called. Because the singleton keeps its state, a change made
 * afterwards needs a call such as refreshOpened or onReaction to be seen.
 */
#include "PlanetTestSupport.h"

#include "application/ApplicationServices.h"
#include "core/ConfigKeys.h"
#include "planet/PlanetControl.h"
#include "ui/Layout.h"
#include "ui/Widget.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

using planettest::kNow;
using planettest::PlanetWorld;

namespace {

// Takes a pointer to one of PlanetElement's yes-or-no getters and returns the ids for which it is
// true. They come in the container's order, which is alphabetical, so the expected lists must be
// sorted too.
std::vector<std::string> idsWhere(bool (PlanetElement::*test)() const)
{
    std::vector<std::string> ids;
    for (const auto& entry : PlanetLogic::instance().getElements()) {
        if ((entry.second.get()->*test)())
            ids.push_back(entry.first);
    }
    return ids;
}

// The application's services with a current screen of the test's.
struct ScreenServicesWithLayout : ApplicationServices {
    // The services in place are remembered before this object takes over, and the destructor puts
    // them back. getCurrentScreen returns null until a layout is set.
    ScreenServicesWithLayout() : installed(ScreenServices::instance()) { ScreenServices::setInstance(this); }
    ~ScreenServicesWithLayout() override { ScreenServices::setInstance(installed); }
    Widget* getCurrentScreen() const override { return layout.get(); }
    ScreenServices* installed;
    std::unique_ptr<Layout> layout;
};

} // namespace

TEST(PlanetLogic, LayersNamedAfterChainElementsBecomeElements)
{
    PlanetWorld world;
    PlanetLogic& planet = PlanetLogic::instance();
    std::vector<std::string> ids;
    for (const auto& entry : planet.getElements())
        ids.push_back(entry.first);
    // "Cloud" and "Dust" are spelt with capitals; "unknown" is no element and
    // the globe has no name.
    EXPECT_EQ(ids, (std::vector<std::string>{"air", "cloud", "crystal", "dust", "earth", "fire", "ice", "lava",
                                             "metal", "rust", "steam", "stone", "water"}));
    EXPECT_EQ(idsWhere(&PlanetElement::isShown), (std::vector<std::string>{"air", "earth", "fire", "water"}));
    EXPECT_EQ(idsWhere(&PlanetElement::isInitial), (std::vector<std::string>{"air", "earth", "fire", "water"}));
    EXPECT_EQ(planet.findElement("air")->getShowedTime(), kNow);
    EXPECT_EQ(planet.countNewElements(), 0);
    EXPECT_EQ(planet.countDiscoveredElements(), 0);
    EXPECT_EQ(planet.nextElementToShow(), nullptr);

    world.open("main_game_1", {"Steam"});
    // The reaction is what makes PlanetLogic notice the newly opened element; Steam then counts as
    // both discovered and new, and is next in line.
    planet.onReaction();
    EXPECT_EQ(planet.countNewElements(), 1);
    EXPECT_EQ(planet.countDiscoveredElements(), 1);
    ASSERT_NE(planet.nextElementToShow(), nullptr);
    EXPECT_EQ(planet.nextElementToShow()->getId(), "steam");
}

TEST(PlanetLogic, NoPlanetFileGivesNoElements)
{
    // The text replaces the planet's layer file, and without layers there are no elements even
    // though the games know some.
    PlanetWorld world("<Planet/>");
    EXPECT_TRUE(PlanetLogic::instance().getElements().empty());
    EXPECT_EQ(PlanetLogic::instance().nextElementToShow(), nullptr);
}

TEST(PlanetLogic, OpenedCountsTheUnlockedPackagesUpToTheCurrentOne)
{
    PlanetWorld world;
    for (const char* name : {"main_game_2", "main_game_3"})
        world.game(name).setUnlocked(true);
    // Making a package current reads its save again: open after.
    world.flow().setCurrentGame("main_game_2");
    world.open("main_game_1", {"Steam"});
    world.open("main_game_2", {"Cloud"});
    // Ice belongs to the package after the current one, so it is missing from the first list
    // although that package is unlocked.
    world.open("main_game_3", {"Ice"});
    PlanetLogic& planet = PlanetLogic::instance();
    EXPECT_EQ(idsWhere(&PlanetElement::isOpened),
              (std::vector<std::string>{"air", "cloud", "earth", "fire", "steam", "water"}));
    // A locked package in the middle does not end the walk.
    world.game("main_game_2").setUnlocked(false);
    world.flow().setCurrentGame("main_game_3");
    world.open("main_game_3", {"Ice"});
    // With the second package locked, cloud drops out while ice, from the now current third
    // package, comes in.
    planet.refreshOpened(false);
    EXPECT_EQ(idsWhere(&PlanetElement::isOpened),
              (std::vector<std::string>{"air", "earth", "fire", "ice", "steam", "water"}));
}

TEST(PlanetLogic, SaveKeepsEveryShownTime)
{
    // Larger than 2147483647, so a shown time squeezed into a signed 32-bit number would not
    // survive the round trip.
    const int64_t late = 4102444800;
    std::string saved;
    {
        PlanetWorld world;
        world.open("main_game_1", {"Steam", "Lava"});
        PlanetLogic& planet = PlanetLogic::instance();
        planet.refreshOpened(false);
        world.app().setCurrentTime(late);
        planet.markAllShown();
        planet.save();
        saved = world.readDocument(PlanetLogic::kSaveFile);
        EXPECT_NE(saved.find("<Element id=\"steam\">\n\t\t\t<showed>4102444800</showed>"), std::string::npos);
        // Destroying the singleton forces the next instance() to read the file instead of
        // returning the state in memory.
        PlanetLogic::destroy();
        // The clock is moved on so that a freshly stamped time would be kNow + 5; reading kNow for
        // air proves that the value came from the save.
        world.app().setCurrentTime(kNow + 5);
        PlanetLogic& again = PlanetLogic::instance();
        EXPECT_EQ(again.findElement("steam")->getShowedTime(), late);
        EXPECT_EQ(again.findElement("air")->getShowedTime(), kNow);
        EXPECT_EQ(again.findElement("rust")->getShowedTime(), 0);
        again.save();
        // Loading and saving again without a change must reproduce the file byte for byte.
        EXPECT_EQ(world.readDocument(PlanetLogic::kSaveFile), saved);
    }
    {
        // A damaged save keeps what construction set.
        PlanetWorld world;
        // The file has to be in place before instance() runs, since the save is read during
        // construction. It breaks off inside the time, and not even the partial 12 may be taken
        // over.
        world.writeDocument(PlanetLogic::kSaveFile, "<Planet><Elements><Element id=\"air\"><showed>12");
        EXPECT_EQ(PlanetLogic::instance().findElement("air")->getShowedTime(), kNow);
    }
}

TEST(PlanetLogic, ResetReturnsThePackagesElementsUnlessAQuestScreenIsCurrent)
{
    PlanetWorld world;
    ScreenServicesWithLayout services;
    services.layout = std::make_unique<Layout>();
    services.layout->setLayoutName("QuestsMenu");
    world.writeDocument(PlanetLogic::kTutorialSaveFile, "<Tutorials/>");
    world.config().setBool(cfgkey::showed_intro, true);
    world.open("main_game_1", {"Steam", "Lava"});
    PlanetLogic& planet = PlanetLogic::instance();
    planet.markAllShown();

    // On the quests screen the elements keep their state, but the rest of the reset still happens:
    // the intro flag is cleared and the tutorial save is deleted.
    planet.onGameReset(&world.game("main_game_1"));
    EXPECT_TRUE(planet.findElement("steam")->isShown());
    EXPECT_TRUE(planet.findElement("steam")->isOpened());
    // The first package's reset still replays the intro.
    EXPECT_FALSE(world.config().getBool(cfgkey::showed_intro));
    EXPECT_FALSE(std::filesystem::exists(world.documentsFile(PlanetLogic::kTutorialSaveFile)));

    services.layout->setLayoutName("Groups");
    planet.onGameReset(&world.game("main_game_1"));
    EXPECT_FALSE(planet.findElement("steam")->isShown());
    EXPECT_FALSE(planet.findElement("lava")->isOpened());
    // Start elements stay.
    EXPECT_EQ(idsWhere(&PlanetElement::isOpened), (std::vector<std::string>{"air", "earth", "fire", "water"}));
    EXPECT_EQ(idsWhere(&PlanetElement::isShown), (std::vector<std::string>{"air", "earth", "fire", "water"}));
    // The reset also writes the save, with a shown time of 0 for steam, so the element stays new
    // after a restart.
    EXPECT_NE(world.readDocument(PlanetLogic::kSaveFile).find("<Element id=\"steam\">\n\t\t\t<showed>0<"),
              std::string::npos);

    // Another package's reset leaves the intro alone.
    world.config().setBool(cfgkey::showed_intro, true);
    planet.onGameReset(&world.game("main_game_2"));
    EXPECT_TRUE(world.config().getBool(cfgkey::showed_intro));
}

TEST(PlanetLogic, PicturesAreFoundWhateverTheLayerSpelling)
{
    PlanetWorld world;
    PlanetLogic& planet = PlanetLogic::instance();
    Widget dust, cloud, stranger;
    planet.registerImage("Dust", &dust);
    planet.registerImage("Cloud", &cloud);
    // A name that matches no element is ignored, so this picture is not hidden along with the
    // unopened ones.
    planet.registerImage("nothing", &stranger);
    EXPECT_EQ(planet.findElement("dust")->getImage(), &dust);
    EXPECT_EQ(planet.findElement("cloud")->getImage(), &cloud);
    // Not opened: hidden.
    EXPECT_FALSE(dust.isVisible());
    EXPECT_TRUE(stranger.isVisible());
}

TEST(PlanetLogic, PlacementMeasuresAnglesClockwiseFromAbove)
{
    PlanetWorld world;
    PlanetLogic& planet = PlanetLogic::instance();
    Widget screen;
    screen.setFrame(ofRectangle(0, 0, 1024, 768));
    Widget planetWidgetItself;
    Widget* planetWidget = &planetWidgetItself;
    planetWidget->setFrame(ofRectangle(100, 50, 400, 400));
    screen.addChild(planetWidget, 0, false);
    std::vector<std::unique_ptr<Widget>> pictures;
    // The planet's centre is (200, 200) in its own coordinates and a picture's centre is 20 units
    // in from its corner. Air is thus at (200, 40), straight above, for 0 degrees, and earth at
    // (360, 200), to the right, for 90.
    struct Place {
        const char* id;
        float x, y;
        float angle;
    } places[] = {{"air", 180, 20, 0}, {"earth", 340, 180, 90}, {"fire", 180, 340, 180}, {"water", 20, 180, 270}};
    for (const Place& place : places) {
        pictures.push_back(std::make_unique<Widget>());
        Widget* picture = pictures.back().get();
        picture->setFrame(ofRectangle(place.x, place.y, 40, 40));
        planetWidget->addChild(picture, 0, false);
        planet.registerImage(place.id, picture);
    }
    planet.findElement("steam")->setAngle(33.0f);
    PlanetControl control;
    control.setWidget(planetWidget);
    // The planet is turned and zoomed before the placing, yet the expected angles are those of the
    // unturned planet, so they have to be measured in its own coordinates.
    control.getRotate()->rotateTo(JTime::zero, PlanetRotate::Timed, 40.0f);
    control.getScaler()->zoomTo(JTime::zero, 0.5f);
    planet.placeElements(control);
    for (const Place& place : places) {
        SCOPED_TRACE(place.id);
        EXPECT_NEAR(planet.findElement(place.id)->getAngle(), place.angle, 0.01);
    }
    // No picture: skipped.
    EXPECT_EQ(planet.findElement("steam")->getAngle(), 33.0f);
}

TEST(PlanetLogic, IntroPicksShownElementsNearTheCamera)
{
    PlanetWorld world;
    for (const char* name : {"main_game_2", "main_game_3"})
        world.game(name).setUnlocked(true);
    world.open("main_game_1", {"Steam", "Lava", "Stone", "Metal"});
    PlanetLogic& planet = PlanetLogic::instance();
    planet.refreshOpened(false);
    planet.markAllShown();
    // Around 100, lava and steam are 5 degrees away and within the window, while stone is 8 away
    // and outside it. Earth, fire and water lie inside too but are not taken; of the start
    // elements only air is.
    std::map<std::string, float> angles{{"air", 100},  {"earth", 100}, {"fire", 101}, {"water", 99},
                                        {"steam", 95}, {"lava", 105},  {"stone", 108}, {"metal", 2}};
    for (auto& [id, angle] : angles)
        planet.findElement(id)->setAngle(angle);
    // Every draw high: limit 3, and each element in the window is picked.
    const auto high = [] { return 2147483647; };
    planet.selectIntroElements(100.0f, high);
    EXPECT_EQ(idsWhere(&PlanetElement::isIntroSelected), (std::vector<std::string>{"air", "lava", "steam"}));
    // Being picked takes the shown mark away, so that the intro can let the element appear again.
    EXPECT_FALSE(planet.findElement("steam")->isShown());
    planet.setIntroMode(true);
    ASSERT_NE(planet.nextElementToShow(), nullptr);
    EXPECT_EQ(planet.nextElementToShow()->getId(), "air");
    // No wrap at 0/360.
    planet.setIntroMode(false);
    // Leaving intro mode drops the selection.
    EXPECT_TRUE(idsWhere(&PlanetElement::isIntroSelected).empty());
    // Metal at 2 degrees counts as 353 away from 355, since the angles are simply subtracted; from
    // 0 it is 2 away and gets picked.
    planet.selectIntroElements(355.0f, high);
    EXPECT_TRUE(idsWhere(&PlanetElement::isIntroSelected).empty());
    planet.selectIntroElements(0.0f, high);
    EXPECT_EQ(idsWhere(&PlanetElement::isIntroSelected), (std::vector<std::string>{"metal"}));
    planet.setIntroMode(false);
    EXPECT_TRUE(idsWhere(&PlanetElement::isIntroSelected).empty());
    // Leaving intro mode does not give the shown mark back.
    EXPECT_FALSE(planet.findElement("metal")->isShown());
}

TEST(PlanetLogic, IntroLimitIsOneTwoOrThree)
{
    // A fixed seed makes the draws the same on each run with a given library.
    std::srand(7);
    std::map<int, int> counts;
    for (int i = 0; i < 4000; ++i)
        ++counts[PlanetLogic::introLimit(std::rand())];
    // This is checked before the lookups below, because reading a missing key from the map would
    // add it.
    EXPECT_EQ(counts.size(), 3u);
    // The limits 1, 2 and 3 come up in a ratio of 1 : 2 : 1. With 4000 draws the standard
    // deviation is below 0.8 percentage points, so a tolerance of 3 leaves ample room.
    EXPECT_NEAR(counts[1] * 100.0 / 4000, 25, 3);
    EXPECT_NEAR(counts[2] * 100.0 / 4000, 50, 3);
    EXPECT_NEAR(counts[3] * 100.0 / 4000, 25, 3);
}
