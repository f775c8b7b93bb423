/*
 * Plays the planet's appearance effects frame by frame and checks camera position, picture alpha,
 * glow, events and the shown marks in PlanetLogic. AppearScene opens elements through the world,
 * start() then settles on a mode, and each frame updates the screen, the effects and the camera
 * control in that order. Effects and camera work on the same planet widget, so the expected values
 * depend on how much time has been run. The later tests cover the cinema card that follows
 * announcements and the wait screen's shown mark.
 */
#include "PlanetScreenSupport.h"

#include "core/XmlUtils.h"
#include "model/GameFlow.h"
#include "model/OpenedElementsManager.h"
#include "planet/PlanetAppearEffects.h"
#include "planet/PlanetCinemaElement.h"
#include "planet/PlanetControl.h"
#include "planet/PlanetWidget.h"
#include "platform/ios/WaitScreen.h"
#include "screens/ElementImage.h"
#include "screens/ElementWidget.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using planettest::EventRecorder;
using planettest::kFrame;
using planettest::kNow;
using planettest::ScreenWorld;

namespace {

// The planet in a 1024 x 768 screen under a camera, with its effects.
class AppearScene : public ScreenWorld {
public:
    // The screen goes through its appearing calls with the planet already in it. The control gets
    // the widget before the effects get the control, because they move the camera through it.
    AppearScene()
    {
        screen.setFrame(ofRectangle(0, 0, 1024, 768));
        TiXmlDocument document;
        xmlParseDocument(document, "<PlanetWidget x=\"232\" y=\"104\" width=\"560\" height=\"560\"/>", "test");
        planet = new PlanetWidget();
        planet->setOwnedByParent(true);
        planet->loadFromXml("planet_screen.xml", document.RootElement());
        screen.addChild(planet, 0, true);
        screen.willAppear();
        screen.didAppear();
        control.setWidget(planet);
        effects.setControl(&control);
    }
    // The running flag is static, so it is cleared here lest it carry over into the next test. The
    // effects are stopped while the planet and the control still exist.
    ~AppearScene()
    {
        effects.stopAll(false);
        screen.willDisappear();
        screen.didDisappear();
        PlanetAppearEffects::setRunning(false);
    }
    void open(std::initializer_list<const char*> names)
    {
        // The refresh carries the newly opened names into PlanetLogic's opened flags, which the
        // effects work from.
        PlanetWorld::open("main_game_1", names);
        PlanetLogic::instance().refreshOpened(false);
    }
    void frame()
    {
        screen.update(kFrame);
        effects.update(kFrame);
        control.update(kFrame);
    }
    void run(double seconds)
    {
        // Rounding matters: 4.1 * 60 lands just below 246 in binary, and truncating it would lose
        // a frame.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60.0)); ++i)
            frame();
    }
    Widget* picture(const std::string& id) { return PlanetLogic::instance().findElement(id)->getImage(); }
    // The centre of an element's picture on the screen.
    ofPoint onScreen(const std::string& id)
    {
        Widget* p = picture(id);
        return p->getWorldMatrix().applyToPoint(ofPoint(20, 20));
    }

    // Declared before control and effects, so it is destroyed after them and the planet it owns
    // outlives the objects that point to it.
    Widget screen;
    PlanetWidget* planet = nullptr;
    PlanetControl control;
    PlanetAppearEffects effects;
};

} // namespace

TEST(PlanetAppear, ThreeNewElementsAreFocusedInTurn)
{
    AppearScene scene;
    scene.open({"Steam", "Lava", "Stone"});
    EventRecorder events({"e_shower_finish", "e_planet_cinema_show_element"});
    scene.effects.start(PlanetAppearEffects::Appear);
    EXPECT_EQ(scene.effects.getMode(), PlanetAppearEffects::Appear);
    EXPECT_TRUE(PlanetAppearEffects::isRunning());
    // Ids in order: lava, steam, stone.
    for (const char* id : {"lava", "steam", "stone"}) {
        ASSERT_TRUE(PlanetLogic::instance().findElement(id)->isShown()) << id;
        // The camera arrives after a second; the effects wait for it.
        scene.run(1.0);
        EXPECT_FLOAT_EQ(scene.planet->getScaleX(), 1.75f) << id;
        const ofPoint at = scene.onScreen(id);
        EXPECT_NEAR(at.x, 512.0f, 0.5f) << id;
        EXPECT_NEAR(at.y, 384.0f, 0.5f) << id;
        // The element sits in the middle of the screen while the planet's own centre lies straight
        // below, so the planet has been turned until the element is on top.
        const ofPoint centre = scene.control.getMover()->getCentre();
        EXPECT_NEAR(centre.x, 512.0f, 0.5f) << id;
        EXPECT_GT(centre.y, 384.0f) << id;
        // Burst, wait, fade, three-flash glow and the final wait: 4 s.
        scene.run(4.1);
    }
    EXPECT_FALSE(PlanetAppearEffects::isRunning());
    EXPECT_EQ(events.count("e_shower_finish"), 1);
    // The event's value is 0 after an element-by-element run; the overview test below sees 1.
    EXPECT_EQ(events.seen.back(), std::make_pair(std::string("e_shower_finish"), int64_t(0)));
    EXPECT_EQ(PlanetLogic::instance().countNewElements(), 0);
    EXPECT_EQ(scene.picture("lava")->findChild("glow", false), nullptr);
}

TEST(PlanetAppear, FiveNewElementsRunAsAnOverviewAQuarterSecondApart)
{
    AppearScene scene;
    scene.open({"Steam", "Lava", "Stone", "Metal", "Rust"});
    EventRecorder events({"e_shower_finish"});
    // Appear is asked for, but five new elements turn it into an overview, which three did not.
    scene.effects.start(PlanetAppearEffects::Appear);
    EXPECT_EQ(scene.effects.getMode(), PlanetAppearEffects::Overview);
    EXPECT_EQ(scene.effects.getGroupCount(), 1u);
    // Frozen until the zoom-out reaches level -1 (one second).
    scene.run(0.55);
    // Groups start at 0, 0.25 and 0.5 s, which makes three by 0.55 s. The picture's alpha, the top
    // byte of its colour, is still 0 because the effects themselves are frozen.
    EXPECT_EQ(scene.effects.getGroupCount(), 3u);
    EXPECT_EQ(scene.picture("lava")->getColor() >> 24, 0u);
    scene.run(0.45);
    EXPECT_EQ(scene.control.getZoomLevel(), -1.0f);
    scene.run(0.1);
    // The fifth group is due at 1.0 s, so by 1.1 s all five are marked shown, and the marks are in
    // the save file before the effects have ended.
    EXPECT_EQ(PlanetLogic::instance().countNewElements(), 0);
    const std::string save = scene.readDocument(PlanetLogic::kSaveFile);
    for (const char* id : {"lava", "metal", "rust", "steam", "stone"})
        EXPECT_NE(save.find("<Element id=\"" + std::string(id) + "\">\n\t\t\t<showed>" + std::to_string(kNow)),
                  std::string::npos)
            << id;
    EXPECT_GT(scene.picture("lava")->getColor() >> 24, 0u);
    EXPECT_EQ(events.count("e_shower_finish"), 0);
    scene.run(4.0);
    // Once everything is over, every further step says so again.
    const int finished = events.count("e_shower_finish");
    EXPECT_GE(finished, 1);
    scene.frame();
    EXPECT_EQ(events.count("e_shower_finish"), finished + 1);
    EXPECT_EQ(events.seen.back().second, 1);
}

TEST(PlanetAppear, StartWhileBusyPauseAndStop)
{
    AppearScene scene;
    scene.open({"Steam", "Lava"});
    scene.effects.start(PlanetAppearEffects::Appear);
    const int newBefore = PlanetLogic::instance().countNewElements();
    // A start during a run is ignored: neither the mode nor the number of waiting elements
    // changes.
    scene.effects.start(PlanetAppearEffects::Cinema);
    EXPECT_EQ(scene.effects.getMode(), PlanetAppearEffects::Appear);
    EXPECT_EQ(PlanetLogic::instance().countNewElements(), newBefore);

    // Paused: the current element ends, the next does not come.
    scene.effects.setPaused(true);
    // Six seconds outlast one element's turn of about five, so lava is finished and steam alone is
    // still new.
    scene.run(6.0);
    EXPECT_FALSE(scene.effects.isBusy());
    EXPECT_EQ(PlanetLogic::instance().countNewElements(), 1);
    scene.effects.setPaused(false);
    scene.effects.showNext();
    // Stopped mid-pulse: the glow goes, a stored alpha comes back exactly.
    Widget* steam = scene.picture("steam");
    // The colour is passed as a signed decimal: 0x80FFFFFF becomes -2130706433, an alpha of 128.
    steam->set("color", std::to_string(static_cast<int32_t>(0x80FFFFFFu)));
    // 2.7 s leads past the camera's flight and the first effects into the glow, so the glow child
    // exists when stopAll is called.
    scene.run(1.0 + 0.5 + 0.5 + 0.7);
    ASSERT_NE(steam->findChild("glow", false), nullptr);
    scene.effects.stopAll(true);
    EXPECT_EQ(scene.effects.getGroupCount(), 0u);
    EXPECT_EQ(steam->getColor() >> 24, 128u);
    scene.run(0.1);
    EXPECT_EQ(steam->findChild("glow", false), nullptr);
}

TEST(PlanetAppear, FinishingTheCinemaShowsEveryOpenedPicture)
{
    AppearScene scene;
    scene.open({"Steam", "Lava"});
    PlanetLogic::instance().markAllShown();
    PlanetLogic::instance().hideDiscoveredElements();
    scene.effects.start(PlanetAppearEffects::Cinema);
    scene.run(2.0);
    scene.effects.finishCinema();
    for (const char* id : {"lava", "steam", "fire"}) {
        EXPECT_TRUE(scene.picture(id)->isVisible()) << id;
        EXPECT_EQ(scene.picture(id)->getColor(), 0xFFFFFFFFu) << id;
    }
    // Stone was never opened, so finishing the cinema must not reveal it.
    EXPECT_FALSE(scene.picture("stone")->isVisible());
}

TEST(PlanetAppear, AnnouncementsFindTheElementByItsLowerCasedName)
{
    AppearScene scene;
    Game& game = scene.game("main_game_1");
    Game::ElementInfo star(LogicElementInfo("Death Star", "Fire", false, false, "", "", false));
    ASSERT_TRUE(scene.flow().getOpenedElementsManager().add(&game, &star));

    auto card = std::make_unique<PlanetCinemaElement>();
    // The cast gives the null pointer a type and so picks the constructor.
    auto* element = new ElementImage(static_cast<LogicElementInfo*>(nullptr));
    element->setName("element");
    element->setOwnedByParent(true);
    card->addChild(element, 0, true);

    // The result tells whether the name was found, not whether a card took it: it is true even
    // with no card on screen.
    EXPECT_TRUE(scene.effects.announce("death star"));
    // Not on screen: the card stays as it was.
    EXPECT_EQ(element->getElementName(), "");
    card->willAppear();
    EXPECT_TRUE(scene.effects.announce("death star"));
    EXPECT_EQ(element->getElementName(), "Death Star");
    EXPECT_EQ(element->getBorderStyle(), ElementBorderStyle::Transparency);
    EXPECT_FALSE(scene.effects.announce("Death Star"));
    card->didDisappear();
    // A card that has disappeared no longer follows announcements, so it keeps the last name.
    scene.effects.announce("lava");
    EXPECT_EQ(element->getElementName(), "Death Star");
}

namespace {

// An ElementWidget (it only stores a name it is given) that records the name
// each picture rebuild works with.
struct RebuildRecordingElementWidget : ElementWidget {
    void refresh() override
    {
        ElementWidget::refresh();
        rebuilt.push_back(getElementName());
    }
    std::vector<std::string> rebuilt;
};

} // namespace

TEST(PlanetCinemaElementTest, AnElementWidgetCardShowsEachAnnouncedElement)
{
    AppearScene scene;
    scene.open({"Steam", "Lava"});
    auto card = std::make_unique<PlanetCinemaElement>();
    auto* element = new RebuildRecordingElementWidget();
    element->setName("element");
    element->setOwnedByParent(true);
    card->addChild(element, 0, true);
    card->willAppear();
    // Rebuilds caused by the set-up are dropped, so the list holds exactly one entry per
    // announcement. A rebuild made before the new name was stored would show up as an old or extra
    // name.
    element->rebuilt.clear();

    ASSERT_TRUE(scene.effects.announce("steam"));
    ASSERT_TRUE(scene.effects.announce("lava"));
    EXPECT_EQ(element->rebuilt, (std::vector<std::string>{"Steam", "Lava"}));
    card->didDisappear();
}

namespace {

// hide() only counts and leaves the shown mark alone, so the test can tell that hidePending clears
// the mark itself: the second call finds it cleared and the count stays 1.
struct CountingWaitScreen : WaitScreen {
    void show() override { ++shows; }
    void hide() override { ++hides; }
    int shows = 0;
    int hides = 0;
};

} // namespace

TEST(PlanetAppear, HidePendingHidesAShownWaitScreenOnce)
{
    auto* screen = new CountingWaitScreen();
    WaitScreen::setInstance(screen);
    WaitScreen::hidePending();
    EXPECT_EQ(screen->hides, 0);
    screen->setShownMark(true);
    WaitScreen::hidePending();
    WaitScreen::hidePending();
    EXPECT_EQ(screen->hides, 1);
    EXPECT_FALSE(screen->hasShownMark());
    WaitScreen::setInstance(nullptr);
}
