/*
 * Drives the three planet tutorials through the manager singleton in a simulated world. The
 * fixture registers them, builds a named screen with a toolbar button and then reports the
 * screen's name to the manager. Time moves only when a test asks for it, and shower events are
 * sent by hand, so each completion can be tied to a wait or to an event. Results are read back
 * from the tutorials' flags, from the arrow hung under the button and from the saved document.
 */
#include "TutorialTestSupport.h"

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventListener.h"
#include "core/EventNames.h"
#include "core/SchedulerTime.h"
#include "tutorial/PlanetTutorial01.h"
#include "tutorial/PlanetTutorial02.h"
#include "tutorial/PlanetTutorial03.h"

#include <gtest/gtest.h>

using tutorialtest::TutorialWorld;

namespace {

// The three planet tutorials registered, and the screens "Planet" (toolbar ›
// back) and "Groups" (toolbar › planet).
struct PlanetTutorials : TutorialWorld {
    PlanetTutorials()
    {
        manager().add(new PlanetTutorial01());
        manager().add(new PlanetTutorial02());
        manager().add(new PlanetTutorial03());
    }
    TurorialMng& manager() { return TurorialMng::instance(); }
    ATutorial& tutorial(const char* id) { return *manager().findById(id); }

    Widget& showScreen(const std::string& name)
    {
        Layout& screen = makeScreen(name);
        Widget& toolbar = addWidget(screen, "toolbar", ofRectangle(0, 700, 1024, 68));
        Widget& button = addWidget(toolbar, name == "Planet" ? "back" : "planet", ofRectangle(10, 10, 48, 48));
        // The button is in place before the manager hears the name, so tutorials activated by this
        // call already find it.
        manager().onLayoutChanged(name);
        return button;
    }
    // Advances the program's timers and the manager's ticks.
    void pass(double seconds)
    {
        // Steps of 0.05 s, so 1.4 s makes 28 of them. The 1e-9 keeps a rounding error in the
        // summed t from adding one more.
        for (double t = 0.0; t < seconds - 1e-9; t += 0.05) {
            world.app().getScheduler().update(JTime::fromSeconds(0.05));
            manager().update(JTime::fromSeconds(0.05));
        }
    }
    void showerFinish(int overview) { sendNamedEvent(kEventShowerFinish, EventValue(), EventValue(overview)); }
};

} // namespace

TEST(PlanetTutorials, FirstVisitCompletesBothAfterTheWait)
{
    PlanetTutorials w;
    Widget& back = w.showScreen("Planet");
    EXPECT_EQ(ATutorial::getActiveCount(), 2);
    // The wait ends between 1.4 s and 1.6 s, so the two checks bracket it.
    w.pass(1.4);
    EXPECT_FALSE(w.tutorial("tut_planet_1").isComplete());
    w.pass(0.2);
    EXPECT_TRUE(w.tutorial("tut_planet_1").isComplete());
    EXPECT_TRUE(w.tutorial("tut_planet_2").isComplete());
    Widget* popup = back.findChild("back_popup", false);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(static_cast<TutorialArrow*>(popup)->getTextKey(), "PLANET_HINT1");
    EXPECT_TRUE(popup->isVisible());
    // The next screen takes the arrow away.
    w.manager().onLayoutChanged("Shop");
    EXPECT_TRUE(popup->isMarkedForRemoval());
}

TEST(PlanetTutorials, LeavingEarlyCancelsTheWait)
{
    PlanetTutorials w;
    w.showScreen("Planet");
    w.pass(1.0);
    w.showScreen("Shop");
    w.pass(2.0);
    EXPECT_FALSE(w.tutorial("tut_planet_1").isComplete());
    w.showScreen("Planet");
    // A whole wait again, so the test does not rely on the earlier second being kept or dropped.
    w.pass(1.6);
    EXPECT_TRUE(w.tutorial("tut_planet_1").isComplete());
}

TEST(PlanetTutorials, ShowerFinishesCountOutsideTheOverviewOnly)
{
    PlanetTutorials w;
    w.showScreen("Planet");
    w.showerFinish(1);
    w.showerFinish(1);
    auto& first = static_cast<PlanetTutorial01&>(w.tutorial("tut_planet_1"));
    EXPECT_EQ(first.getElementShowedCount(), 0);
    w.showerFinish(0);
    EXPECT_FALSE(first.isComplete());
    // No time passes in this test, so the second counted finish alone completes both tutorials.
    w.showerFinish(0);
    EXPECT_TRUE(first.isComplete());
    EXPECT_TRUE(w.tutorial("tut_planet_2").isComplete());
    EXPECT_NE(w.world.readDocument("tutorials_save.xml").find("elementShowedCount=\"2\""), std::string::npos);
}

TEST(PlanetTutorials, ACountFromTheFileCompletesAtTheFirstFinish)
{
    PlanetTutorials w;
    // One finish is stored already, so a single further one reaches the two that are needed.
    w.world.writeDocument("tutorials_save.xml",
                          "<Tutoruals><Tutorial id=\"tut_planet_1\" complete=\"0\" elementShowedCount=\"1\"/></Tutoruals>");
    w.manager().load();
    w.showScreen("Planet");
    w.showerFinish(0);
    EXPECT_TRUE(w.tutorial("tut_planet_1").isComplete());
}

TEST(PlanetTutorials, NewMissionArrowOnTheGroupsScreen)
{
    struct Case {
        const char* what;
        bool mission;
        bool popupProperty;
        bool complete;
        bool arrow;
    };
    const Case cases[] = {
        {"no new mission: nothing", false, false, false, false},
        {"a new mission: the arrow after a second", true, false, true, true},
        {"a planet button with its own popup: none, but complete", true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlanetTutorials w;
        if (c.mission) {
            PlanetMissionMng::instance().addMission("Lava");
            ASSERT_EQ(PlanetMissionMng::instance().countNewMissions(), 1);
        }
        Widget& planet = w.showScreen("Groups");
        // Set after the screen was reported and still respected, as the arrow is not due until the
        // second has passed.
        if (c.popupProperty)
            planet.set("popup", "1");
        w.pass(0.9);
        EXPECT_FALSE(w.tutorial("tut_planet_3").isComplete());
        w.pass(0.2);
        EXPECT_EQ(w.tutorial("tut_planet_3").isComplete(), c.complete);
        EXPECT_EQ(planet.findChild("planet_popup", false) != nullptr, c.arrow);
    }
}
