/*
 * Feeds touches, wheel turns and events to a PlanetLayout loaded from a small screen, then reads
 * back rotation, centre, zoom level and widget states. The PlanetScreen fixture prepares clock,
 * config and layout; a test calls appear() before it touches anything, and then moves time on with
 * frame() or run(). Drags and twists are judged by where the planet comes to rest, the intro and
 * the cinema by the events sent and the visibility of elements. The last tests cover a tutorial
 * arrow on this screen and the pinch made with a mouse.
 */
#include "PlanetScreenSupport.h"

#include "application/Application.h"
#include "application/ApplicationServices.h"
#include "core/ConfigKeys.h"
#include "core/EventDispatcher.h"
#include "core/MessageQueue.h"
#include "planet/DoubleTapDetector.h"
#include "platform/host/HostLoop.h"
#include "planet/PlanetLayout.h"
#include "planet/PlanetWidget.h"
#include "screens/ScreenServices.h"
#include "ui/ChangeWidgetController.h"
#include "ui/JButton.h"
#include "ui/WidgetPath.h"
#include "ui/WidgetServices.h"
#include "tutorial/TutorialArrow.h"
#include "tutorial/TutorialCreateLava.h"
#include "utils/ofUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using planettest::EventRecorder;
using planettest::kFrame;
using planettest::ScreenWorld;

namespace {

// Milliseconds returned by testClock(). The tests share it, so the PlanetScreen constructor sets
// it back to 1000000.
unsigned long long testMillis = 0;
unsigned long long testClock()
{
    return testMillis;
}

// The planet's centre is (232 + 280, 104 + 280) = (512, 384), the middle of the 1024 x 768 screen,
// and the centre of rot_left is (50, 710); the tests touch these points. Two widgets are named
// cinema: the toolbar button and the panel with pause and play.
const char* const kScreen = R"(<Layout>
  <PlanetWidget name="Planet" x="232" y="104" width="560" height="560"/>
  <Widget name="ui" x="0" y="0" width="1024" height="768">
    <Button name="rot_left" x="20" y="680" width="60" height="60"/>
    <Button name="rot_right" x="944" y="680" width="60" height="60"/>
  </Widget>
  <Widget name="bar">
    <Widget name="toolbar">
      <Button name="cinema" x="900" y="20" width="60" height="60"><Image name="icon" width="40" height="40"/></Button>
    </Widget>
  </Widget>
  <Widget name="cinema"><Button name="pause"/><Button name="play"/></Widget>
</Layout>)";

// The planet screen appearing; a test clock for the glide.
class PlanetScreen : public ScreenWorld {
public:
    // Clock, config and layout file have to be ready before the layout is built and loaded. With
    // showedIntro true the screen starts without the intro.
    explicit PlanetScreen(bool showedIntro = true)
    {
        testMillis = 1000000;
        ofSetSystemTimeSource(&testClock);
        config().setBool(cfgkey::showed_intro, showedIntro);
        env.writeLayout("planet_screen.xml", kScreen);
        layout = std::make_unique<PlanetLayout>();
        layout->setLayoutName("Planet");
        layout->loadXmlFile("planet_screen.xml");
    }
    ~PlanetScreen()
    {
        // A test that leaves the screen by hand and does not return must clear appeared, or the
        // screen would be left twice. The layout is destroyed while the test clock is still
        // installed.
        if (appeared) {
            layout->willDisappear();
            layout->didDisappear();
        }
        layout.reset();
        ofSetSystemTimeSource(nullptr);
        PlanetAppearEffects::setRunning(false);
    }
    void appear()
    {
        layout->willAppear();
        layout->didAppear();
        appeared = true;
    }
    void frame()
    {
        // The clock moves 16 ms while the update gets 1/60 s, about 16.7 ms. Five units a frame
        // are thus 312.5 per second on the clock and 300 by the update step.
        testMillis += 16;
        layout->update(kFrame);
    }
    void run(double seconds)
    {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60.0)); ++i)
            frame();
    }
    Widget& planet() { return *layout->getPlanet(); }
    float rotation() { return planet().getRotation().getDegrees(); }
    ofPoint centre() { return layout->getControl().getMover()->getCentre(); }
    // A drag in steps of (dx, dy), one frame (16 ms) apart.
    void drag(ofPoint from, int steps, float dx, float dy, bool release = true)
    {
        // A failed ASSERT here leaves only drag(), not the test that called it.
        ASSERT_TRUE(layout->touchDown(from));
        for (int i = 1; i <= steps; ++i) {
            frame();
            layout->touchMoved(ofPoint(from.x + dx * i, from.y + dy * i));
        }
        if (!release)
            return;
        frame();
        layout->touchUp(ofPoint(from.x + dx * steps, from.y + dy * steps));
    }

    std::unique_ptr<PlanetLayout> layout;
    bool appeared = false;
};

// The signed difference b - a in degrees, in -180..180.
float turned(float a, float b)
{
    // fmod keeps the sign, so the result may lie beyond half a turn on either side. From 350 to 10
    // it gives -340, which becomes 20.
    float d = std::fmod(b - a, 360.0f);
    return d > 180.0f ? d - 360.0f : d < -180.0f ? d + 360.0f : d;
}

} // namespace

TEST(PlanetScreen, RotateButtonsTurnThePlanetAndCoast)
{
    PlanetScreen screen;
    screen.appear();
    const float start = screen.rotation();
    // Holding rot_left turns the planet by -30 degrees in a second. After the release a frame
    // turns 0.985 times as far as the one before: -0.5 would be followed by -0.4925.
    ASSERT_TRUE(screen.layout->touchDown(ofPoint(50, 710)));
    screen.run(1.0);
    EXPECT_NEAR(turned(start, screen.rotation()), -30.0f, 0.5f);
    screen.layout->touchUp(ofPoint(50, 710));
    float before = screen.rotation();
    screen.frame();
    const float first = turned(before, screen.rotation());
    before = screen.rotation();
    screen.frame();
    const float second = turned(before, screen.rotation());
    EXPECT_LT(first, 0.0f);
    EXPECT_NEAR(second / first, 0.985f, 1e-3);
}

TEST(PlanetScreen, DoubleTapsPairTapsCloseInTimeAndPlace)
{
    // (seconds after the last tap, distance from it) -> a double tap.
    const std::tuple<double, float, bool> table[] = {
        {0.1, 3.0f, true}, {0.25, 7.9f, true}, {0.3, 1.0f, false}, {0.1, 8.0f, false}};
    // A gap of 0.25 s or 7.9 units still pairs, while 0.3 s or 8.0 units is already too much. A
    // new detector for each row keeps taps from carrying over.
    for (const auto& [seconds, distance, pairs] : table) {
        DoubleTapDetector detector;
        detector.tap(ofPoint(100, 100));
        detector.advance(JTime::fromSeconds(seconds));
        EXPECT_EQ(detector.isDoubleTap(ofPoint(100 + distance, 100)), pairs) << seconds << " " << distance;
    }
}

TEST(PlanetScreen, DoubleTapRecentres)
{
    PlanetScreen screen;
    screen.appear();
    screen.drag(ofPoint(512, 384), 5, 10, 0, false);
    // The finger rests for half a second before it lifts, so the drag ends without a glide and the
    // planet stays 50 units right of the middle.
    screen.run(0.5);
    screen.layout->touchUp(ofPoint(562, 384));
    screen.run(1.0);
    ASSERT_NEAR(screen.centre().x, 562.0f, 0.5f);
    for (int tap = 0; tap < 2; ++tap) {
        // The finger slips 3 units within a tap, which still counts as one. The two taps are 0.1 s
        // apart on the same spot, inside the limits for a double tap.
        ASSERT_TRUE(screen.layout->touchDown(ofPoint(560, 390)));
        screen.layout->touchUp(ofPoint(563, 390));
        screen.run(0.1);
    }
    screen.run(0.65);
    EXPECT_NEAR(screen.centre().x, 512.0f, 0.01f);
    EXPECT_NEAR(screen.centre().y, 384.0f, 0.01f);
}

TEST(PlanetScreen, ReleasesSettleOrGlide)
{
    {
        // The last two moves add up to 3 units: it settles where it is.
        PlanetScreen screen;
        screen.appear();
        // Three steps of 1.5 give 4.5 units, hence the expected 516.5.
        screen.drag(ofPoint(512, 384), 3, 1.5f, 0);
        EXPECT_EQ(screen.layout->isLocked(), false);
        screen.run(1.0);
        EXPECT_NEAR(screen.centre().x, 516.5f, 0.01f);
    }
    {
        // Five units a frame (about 300 per second) glide on about 30 units.
        PlanetScreen screen;
        screen.appear();
        // The speed is 5 / 0.016 = 312.5 units per second. Fading at the rate of 9.72 per second
        // used below, it covers about 312.5 / 9.72 = 32 units, just under the limit of 33.
        screen.drag(ofPoint(512, 384), 4, 5, 0);
        const float released = screen.centre().x;
        screen.run(1.5);
        EXPECT_GT(screen.centre().x - released, 20.0f);
        EXPECT_LT(screen.centre().x - released, 33.0f);
    }
    {
        // A throw of 100 units a frame is capped at 2,000 units per second.
        PlanetScreen screen;
        screen.appear();
        screen.drag(ofPoint(512, 384), 2, 0, 100);
        const float released = screen.centre().y;
        screen.frame();
        screen.frame();
        // The throw alone would be 100 / 0.016 = 6,250 units per second. At the cap, one step of
        // 1/60 s covers about 30.8 units; two frames are run, but the expected distance covers one
        // step.
        EXPECT_NEAR(screen.centre().y - released, 2000.0f * (1.0f - std::exp(-9.721166f / 60.0f)) / 9.721166f, 0.1f);
    }
}

TEST(PlanetScreen, TwistPinchAndWheel)
{
    PlanetScreen screen;
    screen.appear();
    const float start = screen.rotation();
    // Two 5-degree steps, released at once: 6 x 10 degrees decelerating over 1.5 s.
    auto fingers = [](float degrees, float distance) {
        // The first finger stays on the planet's centre and the second circles it, so angle and
        // distance can change separately: (0, 100) puts it at (612, 384).
        const float r = degrees * static_cast<float>(M_PI) / 180.0f;
        return Widget::TouchMap{{1, ofPoint(512, 384)},
                                {2, ofPoint(512 + distance * std::cos(r), 384 + distance * std::sin(r))}};
    };
    ASSERT_TRUE(screen.layout->multiTouchDown(fingers(0, 100)));
    screen.layout->multiTouchMoved(fingers(5, 100));
    screen.layout->multiTouchMoved(fingers(10, 100));
    screen.layout->multiTouchUp(fingers(10, 100));
    const float twisted = screen.rotation();
    EXPECT_NEAR(turned(start, twisted), 10.0f, 0.01f);
    // The decelerating turn creeps towards 94 % of its angle.
    screen.run(30.0);
    EXPECT_NEAR(turned(twisted, screen.rotation()), 56.6f, 0.5f);

    const float level = screen.layout->getControl().getScaler()->getTargetLevel();
    // Fingers going from 100 to 150 units apart raise the target level by 150 / 100 - 1 = 0.5.
    ASSERT_TRUE(screen.layout->multiTouchDown(fingers(0, 100)));
    screen.layout->multiTouchMoved(fingers(0, 150));
    screen.layout->multiTouchUp(fingers(0, 150));
    EXPECT_NEAR(screen.layout->getControl().getScaler()->getTargetLevel() - level, 0.5f, 1e-5);

    // Level 0 gives the wheel a known start: 400 units add 0.4. The call returns false although it
    // does zoom.
    screen.layout->getControl().getScaler()->zoomTo(JTime::zero, 0.0f);
    EXPECT_FALSE(screen.layout->scrollWheel(ofPoint(0, 400)));
    EXPECT_NEAR(screen.layout->getControl().getScaler()->getTargetLevel(), 0.4f, 1e-6);
}

TEST(PlanetScreen, TouchesOutsideThePlanetOrDuringEffectsAreNotTaken)
{
    PlanetScreen screen;
    screen.appear();
    // 0.85 of the half width (280) is 238 from the centre.
    EXPECT_FALSE(screen.layout->touchDown(ofPoint(512 + 239, 384)));
    EXPECT_TRUE(screen.layout->touchDown(ofPoint(512 + 237, 384)));
    screen.layout->touchUp(ofPoint(512 + 237, 384));

    // An opened element gives the cinema something to play, and that locks the planet. Touches on
    // the globe and the wheel then have no effect, while a touch on rot_left is still taken.
    screen.open("main_game_1", {"Lava"});
    PlanetLogic::instance().refreshOpened(false);
    screen.layout->getEffects().start(PlanetAppearEffects::Cinema);
    screen.frame();
    ASSERT_TRUE(screen.layout->isLocked());
    EXPECT_FALSE(screen.layout->touchDown(ofPoint(512, 384)));
    const float level = screen.layout->getControl().getScaler()->getTargetLevel();
    screen.layout->scrollWheel(ofPoint(0, 400));
    EXPECT_EQ(screen.layout->getControl().getScaler()->getTargetLevel(), level);
    ASSERT_TRUE(screen.layout->touchDown(ofPoint(50, 710)));
    const float rotation = screen.rotation();
    screen.frame();
    screen.layout->touchUp(ofPoint(50, 710));
    EXPECT_NEAR(turned(rotation, screen.rotation()), 0.0f, 5.0f);
}

TEST(PlanetScreen, FirstVisitPlaysTheIntroUntilItIsStopped)
{
    PlanetScreen screen(false);
    // Subscribed before appear(), which sends the first event. Only the intro event may come, and
    // -1 means that it has no integer data.
    EventRecorder events({"e_planet_show_intro", "e_planet_show", "e_planet_init"});
    screen.appear();
    EXPECT_EQ(events.seen, (std::vector<std::pair<std::string, int64_t>>{{"e_planet_show_intro", -1}}));
    EXPECT_TRUE(PlanetLogic::instance().isIntroMode());
    const float start = screen.rotation();
    screen.frame();
    // 45 degrees a second give 45 / 60 = 0.75 in one frame.
    EXPECT_NEAR(turned(start, screen.rotation()), 0.75f, 0.01f);
    screen.run(1.0);
    // Stopping takes two events: the flag is set after the first, and the intro mode is off after
    // the second.
    sendNamedEvent("e_stop_show_intro");
    EXPECT_TRUE(screen.config().getBool(cfgkey::showed_intro));
    sendNamedEvent("e_stop_twist_planet");
    EXPECT_FALSE(PlanetLogic::instance().isIntroMode());
    screen.run(3.0);
    const float settled = screen.rotation();
    // At 45 degrees a second this half second would add 22.5 degrees, well over the limit of 5.
    screen.run(0.5);
    // No more 45 degrees a second: only the last slowing turn creeps on.
    EXPECT_LT(std::fabs(turned(settled, screen.rotation())), 5.0f);
}

TEST(PlanetScreen, ReturnTargetIsPushedOnce)
{
    PlanetScreen screen;
    auto& history = screen.app().getLayoutSwitcher().getBackHistory();
    history.clear();
    history.push_back("MainMenu");
    // The message is read while the screen appears, and its layout name goes to the end of the
    // back history. If Groups is already last it is not pushed again, and text that is not JSON
    // leaves the history alone.
    ScreenServices::addMessage("planetGoTo", "{\"layout\":\"Groups\",\"anim\":\"crossfade_planet\"}");
    screen.appear();
    EXPECT_EQ(history, (std::deque<std::string>{"MainMenu", "Groups"}));
    screen.layout->willDisappear();
    screen.layout->didDisappear();
    ScreenServices::addMessage("planetGoTo", "{\"layout\":\"Groups\"}");
    screen.appear();
    EXPECT_EQ(history, (std::deque<std::string>{"MainMenu", "Groups"}));
    ScreenServices::addMessage("planetGoTo", "not json");
    screen.layout->willDisappear();
    screen.layout->didDisappear();
    screen.appear();
    EXPECT_EQ(history.size(), 2u);
}

TEST(PlanetScreen, CinemaCommands)
{
    PlanetScreen screen;
    screen.appear();
    // Looked up by a path through the toolbar, because the panel with pause and play is also named
    // cinema.
    auto* cinema = dynamic_cast<JButton*>(findWidgetByPath({"root", "*", "toolbar", "*", "cinema"}, screen.layout.get()));
    ASSERT_NE(cinema, nullptr);
    // Nothing discovered: disabled, its icon at 0.4 of its alpha.
    EXPECT_FALSE(cinema->isEnabled());
    // The top byte of the colour is alpha: 0.4 * 255 = 102.
    EXPECT_EQ(cinema->findChild("icon", true)->getColor() >> 24, 102u);

    screen.open("main_game_1", {"Lava", "Steam"});
    // Leaving and coming back lets the screen take in the two opened elements; 12 seconds give the
    // appear effects time to finish.
    screen.layout->willDisappear();
    screen.layout->didDisappear();
    screen.appear();
    screen.run(12.0);
    EXPECT_TRUE(cinema->isEnabled());
    EXPECT_EQ(cinema->findChild("icon", true)->getColor() >> 24, 255u);

    EventRecorder events({"e_cinema_hide"});
    // The replay hides steam until its turn, while lava is visible from the start. Ending it with
    // finish shows steam again.
    sendJEvent("e_show_planet_cinema", nullptr, "{\"cmd\":\"start\"}");
    EXPECT_EQ(screen.layout->getString("cinems_started"), "1");
    EXPECT_EQ(screen.layout->getEffects().getMode(), PlanetAppearEffects::Cinema);
    EXPECT_FALSE(PlanetLogic::instance().findElement("steam")->getImage()->isVisible());
    EXPECT_TRUE(PlanetLogic::instance().findElement("lava")->getImage()->isVisible());
    // "play" while the current element still runs.
    sendJEvent("e_show_planet_cinema", nullptr, "{\"cmd\":\"play\"}");
    EXPECT_EQ(events.seen.size(), 1u);
    sendJEvent("e_show_planet_cinema", nullptr, "{\"cmd\":\"pause\"}");
    EXPECT_FALSE(screen.layout->findChild("pause", true)->isVisible());
    EXPECT_TRUE(screen.layout->findChild("play", true)->isVisible());
    // Moving on also ends the pause, so the pause button comes back.
    sendJEvent("e_show_planet_cinema", nullptr, "{\"cmd\":\"next\"}");
    EXPECT_TRUE(screen.layout->findChild("pause", true)->isVisible());
    screen.run(12.0);
    // The run ended: "e_shower_finish" during a cinema turns into a hide.
    EXPECT_GE(events.seen.size(), 2u);
    sendJEvent("e_show_planet_cinema", nullptr, "{\"cmd\":\"finish\"}");
    EXPECT_EQ(screen.layout->getString("cinems_started"), "0");
    EXPECT_TRUE(PlanetLogic::instance().findElement("steam")->getImage()->isVisible());
    // Once the replay is finished, e_shower_finish must no longer turn into e_cinema_hide.
    const size_t hides = events.seen.size();
    sendNamedEvent("e_shower_finish", nullptr, 0);
    EXPECT_EQ(events.seen.size(), hides);
    // An unknown command and broken JSON have no result to compare; both calls only have to
    // return.
    sendJEvent("e_show_planet_cinema", nullptr, "{\"cmd\":\"bogus\"}");
    sendJEvent("e_show_planet_cinema", nullptr, "{broken");
}

TEST(PlanetScreen, LeavingAReplayStoppedMidwayKeepsEveryElementShownInTheSave)
{
    PlanetScreen screen;
    screen.open("main_game_1", {"Lava", "Steam"});
    screen.appear();
    screen.run(12.0);
    sendJEvent("e_show_planet_cinema", nullptr, "{\"cmd\":\"start\"}");
    // Half a second in, the replay is still under way. Elements it has hidden must not be saved as
    // not shown when the screen is left.
    screen.run(0.5);
    sendJEvent("e_show_planet_cinema", nullptr, "{\"cmd\":\"finish\"}");
    screen.layout->willDisappear();
    screen.layout->didDisappear();
    screen.appeared = false;

    // The next start reads the save.
    PlanetLogic::destroy();
    for (const char* id : {"lava", "steam"})
        EXPECT_TRUE(PlanetLogic::instance().findElement(id)->isShown()) << id;
    EXPECT_EQ(PlanetLogic::instance().countNewElements(), 0);
}

namespace {

// Makes setState() callable here, so the test can put the step straight into the state it needs.
struct LavaStep : TutorialCreateLava {
    using TutorialCreateLava::setState;
};

// The application's services with the test's planet screen current.
struct CurrentPlanet : ApplicationServices {
    // In screen(screen) the outer name is the member and the inner one the parameter. The services
    // found here are put back by the destructor.
    explicit CurrentPlanet(Widget* screen) : installed(WidgetServices::instance()), screen(screen)
    {
        WidgetServices::setInstance(this);
    }
    ~CurrentPlanet() override { WidgetServices::setInstance(installed); }
    Widget* getCurrentScreen() const override { return screen; }
    WidgetServices* installed;
    Widget* screen;
};

} // namespace

TEST(PlanetScreen, TheLavaStepPointsDownAtBackOnceTheInterfaceIsShown)
{
    PlanetScreen screen;
    // 9 is the length of the closing Layout tag, which is replaced by a back button and the same
    // tag again.
    screen.env.writeLayout("planet_back.xml", std::string(kScreen).replace(
                                                    std::string(kScreen).find("</Layout>"), 9,
                                                    "<Button name=\"back\" x=\"8\" y=\"8\" width=\"96\" height=\"48\"/>"
                                                    "</Layout>"));
    // Takes the place of the fixture's layout, so it comes before appear() and before
    // CurrentPlanet is given the pointer.
    screen.layout = std::make_unique<PlanetLayout>();
    screen.layout->setLayoutName("Planet");
    screen.layout->loadXmlFile("planet_back.xml");
    screen.appear();
    CurrentPlanet current(screen.layout.get());
    LavaStep step;
    step.setState(1);
    // The interface is not shown until e_appear_anim_finish, so this first step must not place an
    // arrow.
    step.step();
    EXPECT_EQ(step.getPopup().findArrow("arrow_group_expand"), nullptr);
    sendNamedEvent("e_appear_anim_finish");
    ASSERT_TRUE(screen.layout->isUiShown());
    step.step();
    TutorialArrow* arrow = step.getPopup().findArrow("arrow_group_expand");
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getParent(), screen.layout->findChild("back", true));
    EXPECT_EQ(arrow->getXmlFile(), "tutorial/tutorial_arrow_down.xml");
    EXPECT_TRUE(step.isSettled());
}

TEST(PlanetScreen, ARightButtonDragIsTwoFingersMirroredThroughTheWindowCentre)
{
    // The second finger is the first one mirrored: 1024 - 100 = 924 and 768 - 50 = 718. Their keys
    // must differ, or the two could not be told apart.
    const std::vector<HostTouch> touches = HostLoop::pinchTouches(100, 50, 1024, 768);
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].x, 100.0f);
    EXPECT_EQ(touches[0].y, 50.0f);
    EXPECT_EQ(touches[1].x, 924.0f);
    EXPECT_EQ(touches[1].y, 718.0f);
    EXPECT_NE(touches[0].key, touches[1].key);
}
