/*
 * Checks how the tutorial manager registers, activates, saves, loads, resets and drops tutorials.
 * Recording tutorials write their activation hooks to a shared log, so a test can compare the
 * exact order of calls as well as the resulting flags. The manager and the active count are global
 * state, which is why the fixture starts by clearing both and ends by destroying the manager.
 * Persistence is checked through the text of the document tutorials_save.xml in the test world.
 */
#include "../planet/PlanetTestSupport.h"

#include "tutorial/ATutorial.h"
#include "tutorial/TurorialMng.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <string>
#include <vector>

using planettest::PlanetWorld;

namespace {

// A tutorial that records its hooks in a shared log and keeps one extra field.
class RecordingTutorial : public ATutorial {
public:
    // The log is held by reference and must outlive the tutorial.
    RecordingTutorial(const std::string& layout, const std::string& id, std::vector<std::string>& log)
        : ATutorial(layout, id), log_(log)
    {
    }
    void onActivate() override { log_.push_back("on " + getId()); }
    void onDeactivate() override { log_.push_back("off " + getId()); }

private:
    std::vector<std::string>& log_;
};

// The manager over a fresh world: two tutorials of "Planet", one of "Groups".
struct ManagerWorld {
    ManagerWorld()
    {
        // The manager and the count outlive a test, so leftovers are removed first. The count is
        // reset second, so that it starts at zero whatever the old manager left in it.
        TurorialMng::destroy();
        ATutorial::resetActiveCount();
        first = new RecordingTutorial("Planet", "tut_planet_1", log);
        second = new RecordingTutorial("Planet", "tut_planet_2", log);
        third = new RecordingTutorial("Groups", "tut_planet_3", log);
        // The fixture never deletes the three tutorials. They are handed to the manager, and the
        // raw pointers kept here are only for looking at them while it holds them.
        manager().add(first);
        manager().add(second);
        manager().add(third);
    }
    // Runs before the members are destroyed, so the tutorials go while the log they refer to and
    // the world still exist.
    ~ManagerWorld() { TurorialMng::destroy(); }
    TurorialMng& manager() { return TurorialMng::instance(); }

    PlanetWorld world;
    std::vector<std::string> log;
    RecordingTutorial* first = nullptr;
    RecordingTutorial* second = nullptr;
    RecordingTutorial* third = nullptr;
};

} // namespace

TEST(TurorialMng, ScreenSwitchesActivateTheTutorialsOfTheScreen)
{
    struct Case {
        const char* what;
        std::vector<std::string> completeFirst; // ids completed before the switches
        std::vector<std::string> switches;
        int count;
        std::vector<std::string> hooks;
    };
    // In the second case "Planet" raises the count to 2, then "Groups" takes both off before the
    // third goes on, which leaves 1. The off hooks must come before the on hook.
    const Case cases[] = {
        {"planet activates both in order", {}, {"Planet"}, 2, {"on tut_planet_1", "on tut_planet_2"}},
        {"groups deactivates them and activates the third",
         {},
         {"Planet", "Groups"},
         1,
         {"on tut_planet_1", "on tut_planet_2", "off tut_planet_1", "off tut_planet_2", "on tut_planet_3"}},
        {"a complete one is never activated", {"tut_planet_1"}, {"Planet"}, 1, {"on tut_planet_2"}},
        {"only complete ones: no hook", {"tut_planet_1", "tut_planet_2", "tut_planet_3"}, {"Planet", "Groups"}, 0, {}},
        {"the same screen twice changes nothing", {}, {"Groups", "Groups"}, 1, {"on tut_planet_3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ManagerWorld w;
        // Completed before any switch, so these tutorials are inactive at that moment and log
        // nothing.
        for (const std::string& id : c.completeFirst)
            w.manager().findById(id)->complete();
        for (const std::string& layout : c.switches)
            w.manager().onLayoutChanged(layout);
        EXPECT_EQ(ATutorial::getActiveCount(), c.count);
        EXPECT_EQ(w.log, c.hooks);
    }
}

TEST(TurorialMng, CompletedWhileActiveCountsUntilTheNextSwitch)
{
    ManagerWorld w;
    w.manager().onLayoutChanged("Groups");
    // Completion alone does not deactivate: the flag and the count stay until a switch, and the
    // return to "Groups" then passes the completed tutorial over.
    w.third->complete();
    EXPECT_TRUE(w.third->isActive());
    EXPECT_EQ(ATutorial::getActiveCount(), 1);
    w.manager().onLayoutChanged("Shop");
    EXPECT_EQ(ATutorial::getActiveCount(), 0);
    w.manager().onLayoutChanged("Groups");
    EXPECT_FALSE(w.third->isActive());
    EXPECT_EQ(ATutorial::getActiveCount(), 0);
}

TEST(TurorialMng, AddIgnoresNullAndRepeats)
{
    ManagerWorld w;
    w.manager().add(nullptr);
    // A repeat that was stored would show as a size of 4.
    w.manager().add(w.first);
    EXPECT_EQ(w.manager().getTutorials().size(), 3u);
    EXPECT_EQ(w.manager().findById("tut_planet_2"), w.second);
    EXPECT_EQ(w.manager().findById("nothing"), nullptr);
}

TEST(TurorialMng, LayoutsSkipEmptyAndRepeatedNames)
{
    std::vector<std::string> log;
    // The empty layout given to the constructor is skipped as well, so the list starts out empty.
    // This tutorial lives on the stack and is not given to the manager.
    RecordingTutorial tutorial("", "t", log);
    tutorial.addLayout("A");
    tutorial.addLayout("A");
    tutorial.addLayout("");
    tutorial.addLayout("B");
    EXPECT_EQ(tutorial.getLayouts(), (std::vector<std::string>{"A", "B"}));
}

TEST(TurorialMng, SaveWritesEveryTutorialInRegistrationOrder)
{
    ManagerWorld w;
    w.second->complete(); // saves at once
    const std::string text = w.world.readDocument("tutorials_save.xml");
    // The whole text is compared, so the spelling of the root element, the tabs and the order of
    // attributes are part of what is kept.
    EXPECT_EQ(text, "<Tutoruals>\n"
                    "\t<Tutorial id=\"tut_planet_1\" complete=\"0\" />\n"
                    "\t<Tutorial id=\"tut_planet_2\" complete=\"1\" />\n"
                    "\t<Tutorial id=\"tut_planet_3\" complete=\"0\" />\n"
                    "</Tutoruals>\n");
}

TEST(TurorialMng, LoadReadsCompletionByIdAndSkipsTheRest)
{
    struct Case {
        const char* what;
        const char* file;
        bool first, second, third;
    };
    // A number other than 0, such as 7, reads as complete, while text that is no number reads as
    // not complete. In the damaged file the attribute itself is whole, yet nothing is taken from
    // it.
    const Case cases[] = {
        {"another root is read", "<Other><Tutorial id=\"tut_planet_2\" complete=\"1\"/></Other>", false, true, false},
        {"unknown ids are skipped",
         "<Tutoruals><Tutorial id=\"zzz\" complete=\"1\"/><Tutorial id=\"tut_planet_3\" complete=\"7\"/></Tutoruals>",
         false, false, true},
        {"complete x reads false", "<Tutoruals><Tutorial id=\"tut_planet_1\" complete=\"x\"/></Tutoruals>", false,
         false, false},
        {"a missing complete reads false", "<Tutoruals><Tutorial id=\"tut_planet_1\"/></Tutoruals>", false, false,
         false},
        {"a damaged file loads nothing", "<Tutoruals><Tutorial id=\"tut_planet_1\" complete=\"1\"", false, false,
         false},
        {"an empty file loads nothing", "", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ManagerWorld w;
        w.world.writeDocument("tutorials_save.xml", c.file);
        w.manager().load();
        EXPECT_EQ(w.first->isComplete(), c.first);
        EXPECT_EQ(w.second->isComplete(), c.second);
        EXPECT_EQ(w.third->isComplete(), c.third);
        // Loading restores completion only; activation is left to a screen switch.
        EXPECT_FALSE(w.first->isActive() || w.second->isActive() || w.third->isActive());
    }
}

TEST(TurorialMng, ReloadResetsThenReadsTheFile)
{
    ManagerWorld w;
    w.manager().onLayoutChanged("Planet");
    // Completing saves at once, so the reload finds this flag in the file after the reset has
    // cleared it in memory.
    w.first->complete();
    w.manager().reload();
    EXPECT_EQ(ATutorial::getActiveCount(), 0);
    EXPECT_TRUE(w.first->isComplete());
    EXPECT_FALSE(w.first->isActive());
    EXPECT_FALSE(w.second->isActive());
    // A reset calls no hook.
    EXPECT_EQ(w.log, (std::vector<std::string>{"on tut_planet_1", "on tut_planet_2"}));
}

TEST(TurorialMng, ClearWithAnActiveTutorialLeavesNothingActive)
{
    ManagerWorld w;
    w.manager().onLayoutChanged("Groups");
    ASSERT_EQ(ATutorial::getActiveCount(), 1);
    w.manager().clear();
    // The count is not part of the manager, so clearing has to give back the active tutorial's
    // share, or the 1 would remain.
    EXPECT_EQ(ATutorial::getActiveCount(), 0);
    EXPECT_TRUE(w.manager().getTutorials().empty());
    EXPECT_EQ(w.log, (std::vector<std::string>{"on tut_planet_3"})); // no hook on clear
}

TEST(TurorialMng, ResetOfTheFirstMainGameForgetsCompletionInMemoryToo)
{
    ManagerWorld w;
    w.first->complete();
    PlanetLogic::instance().onGameReset(&w.world.game("main_game_1"));
    EXPECT_FALSE(w.first->isComplete());
    // Saving writes what is in memory. Had the reset touched the file alone, this would bring
    // complete="1" back.
    w.manager().save();
    // The id and the flag are searched for as one string, because the other two tutorials also
    // have complete="0".
    EXPECT_NE(w.world.readDocument("tutorials_save.xml").find("id=\"tut_planet_1\" complete=\"0\""),
              std::string::npos);
}
