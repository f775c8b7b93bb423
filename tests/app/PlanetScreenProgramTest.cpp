// End to end on the planet screen (tablet): the first visit as a person would
// make it (intro, drag, wheel, double tap, back), and a completed mission's
// reward collected with the back key.
#include "ProgramSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The planet widget's frame origin in a dump.
Point planetOrigin(const std::string& dump)
{
    float x = 0, y = 0, w = 0, h = 0;
    std::sscanf(dumpField(widgetLine(dump, "Planet"), "frame").c_str(), "%f,%f,%f,%f", &x, &y, &w, &h);
    return Point{x, y};
}

float planetScale(const std::string& dump)
{
    float scale = 0;
    std::sscanf(dumpField(widgetLine(dump, "Planet"), "scale").c_str(), "%f", &scale);
    return scale;
}

// The line of the planet widget (not its screen, also named "Planet").
std::string planetLine(const std::string& dump)
{
    for (const std::string& line : lines(dump))
        if (line.find("PlanetWidget name=\"Planet\"") != std::string::npos)
            return line;
    return "";
}

ProgramRun run(const TempDir& dir, const std::string& docs, const std::string& script)
{
    dir.write("s.txt", script);
    return runProgram(dir, "--headless --fixed-step 20 --documents " + docs + " --trace " + docs +
                               "/t.txt --script " + dir.file("s.txt"));
}

} // namespace

TEST(PlanetScreenProgram, FirstVisitAsAPersonWouldMakeIt)
{
    // Fixed-step runs repeat exactly: a first run up to the end of the intro
    // gives the planet's place for the touches of the second, whole run.
    TempDir dir;
    const std::string opening = "wait 12\ncmd - layout Planet crossfade\nwait 10\nkey back\nwait 2\n";
    const std::string probe = dir.file("P");
    quietBonuses(probe);
    ProgramRun first = run(dir, probe, opening + "dump " + probe + "/a.txt\nwait 750\ndump " + probe + "/b.txt\nquit\n");
    ASSERT_EQ(first.code, 0) << first.err;
    const Point origin = planetOrigin(planetLine(TempDir::read(probe + "/b.txt")));
    const Point down{origin.x + 280, origin.y + 280};

    const std::string docs = dir.file("D");
    quietBonuses(docs);
    std::string script = opening + "dump " + docs + "/a.txt\nwait 750\ndump " + docs + "/b.txt\n";
    script += "down " + at(down) + "\n";
    for (int i = 1; i <= 5; ++i)
        script += "move " + at(Point{down.x + 30 * i, down.y - 12 * i}) + "\n";
    const Point end{down.x + 150, down.y - 60};
    script += "move " + at(end) + "\nup " + at(end) + "\nwait 5\ndump " + docs + "/c.txt\nwheel 0 -400\nwait 5\n"
              "dump " + docs + "/d.txt\n";
    ProgramRun second = run(dir, docs, script + "quit\n");
    ASSERT_EQ(second.code, 0) << second.err;
    // The double tap at the planet's centre after the wheel.
    const Point zoomed = planetOrigin(planetLine(TempDir::read(docs + "/d.txt")));
    const Point tap{zoomed.x + 280, zoomed.y + 280};
    std::filesystem::remove_all(docs);
    quietBonuses(docs);
    script += "tap " + at(tap) + "\nwait 2\ntap " + at(tap) + "\nwait 50\ndump " + docs + "/e.txt\nkey back\nwait 40\n"
              "dump " + docs + "/f.txt\nquit\n";
    ProgramRun third = run(dir, docs, script);
    ASSERT_EQ(third.code, 0) << third.err;

    const std::string a = TempDir::read(docs + "/a.txt");
    const std::string b = TempDir::read(docs + "/b.txt");
    EXPECT_NE(a.find("current=Planet"), std::string::npos);
    EXPECT_NE(dumpField(planetLine(a), "rot"), "");
    EXPECT_GT(planetScale(planetLine(a)), 1.0f);
    EXPECT_LT(planetScale(planetLine(a)), 1.75f);
    EXPECT_FLOAT_EQ(planetScale(planetLine(b)), 1.75f);
    EXPECT_EQ(configValue(TempDir::read(docs + "/config.txt"), "showed_intro"), "1");
    const Point moved = planetOrigin(planetLine(TempDir::read(docs + "/c.txt")));
    EXPECT_NEAR(moved.x - origin.x, 150.0f, 0.5f);
    EXPECT_NEAR(moved.y - origin.y, -60.0f, 0.5f);
    EXPECT_NEAR(planetScale(planetLine(TempDir::read(docs + "/d.txt"))), 1.45f, 0.001f);
    const Point centred = planetOrigin(planetLine(TempDir::read(docs + "/e.txt")));
    EXPECT_NEAR(centred.x + 280, 512.0f, 0.5f);
    EXPECT_NEAR(centred.y + 280, 384.0f, 0.5f);
    EXPECT_NE(TempDir::read(docs + "/f.txt").find("current=MainMenu"), std::string::npos);
    EXPECT_EQ(missingInOrder(TempDir::read(docs + "/t.txt"),
                             {"event e_planet_show_intro { \"cmd\" : \"play\" }", "tutorial complete tut_planet_1",
                              "event e_show_tut_02", "tutorial arrow back_popup PLANET_HINT1",
                              "event e_stop_show_intro", "event e_stop_twist_planet",
                              "message msg_id_transition_from_planet Planet", "command - layout back crossfade",
                              "layout MainMenu"}),
              "");
}

TEST(PlanetScreenProgram, ACompletedMissionIsPaidWhenItsBoxCloses)
{
    TempDir dir;
    const std::string docs = dir.file("D");
    quietBonuses(docs);
    std::ofstream(docs + "/config.txt", std::ios::app) << "showed_intro 1\n";
    std::ofstream(docs + "/mission_save.xml")
        << "<Planet>\n\t<Mission reactionCount=\"30\" missionCreatedNumber=\"30\" enabled=\"0\" missionCount=\"0\">\n"
           "\t\t<Mission id=\"Stone\" complete=\"1\" reaction_number=\"30\">\n"
           "\t\t\t<LastShowTime>0</LastShowTime>\n\t\t\t<EndTime>0</EndTime>\n\t\t</Mission>\n"
           "\t</Mission>\n</Planet>\n";
    ProgramRun result = run(dir, docs,
                            "wait 12\ncmd - layout Planet crossfade\nwait 80\ndump " + docs +
                                "/j.txt\nkey back\nwait 20\nquit\n");
    ASSERT_EQ(result.code, 0) << result.err;
    const std::string j = TempDir::read(docs + "/j.txt");
    EXPECT_NE(j.find("current=message_box_mission_congratulation"), std::string::npos);
    EXPECT_EQ(dumpField(childWidgetLine(j, "message_box_mission_congratulation", "element"), "element"), "Stone");
    EXPECT_NE(j.find("text=\"+20\""), std::string::npos);
    const std::string config = TempDir::read(docs + "/config.txt");
    EXPECT_EQ(configValue(config, "initgame_params_mana"), "520");
    EXPECT_EQ(configValue(config, "initgame_params_hint1"), "7");
    EXPECT_EQ(configValue(config, "complete_mission_count"), "1");
    EXPECT_NE(traceLine(TempDir::read(docs + "/t.txt"), "event event_report_score"), std::string::npos);
    EXPECT_EQ(TempDir::read(docs + "/mission_save.xml").find("<Mission id="), std::string::npos);
}
