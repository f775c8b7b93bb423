// The sample's event packages from the quests menu: each row's progress
// button makes its package the current one and shows the package's progress
// screen, which reads the package's state as it appears.
#include "ProgramSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The tablet's play menu with the quests menu in its right area (the quests
// item at 192, 288).
const char* const kEventOpenQuests = "cmd - layout PlayMenu\nwait 40\ntap 192 288\nwait 40\n";

ProgramRun runEventScript(const TempDir& dir, const std::string& name, const std::string& script)
{
    dir.write(name + ".txt", script);
    return runProgram(dir, "--headless --fixed-step 20 --documents " + dir.file("D") + " --trace " +
                               dir.file(name + "-trace.txt") + " --script " + dir.file(name + ".txt"));
}

float eventFrameY(const std::string& line)
{
    float x = 0, y = 0, w = 0, h = 0;
    std::sscanf(dumpField(line, "frame").c_str(), "%f,%f,%f,%f", &x, &y, &w, &h);
    return y;
}

} // namespace

TEST(EventScreensProgram, EachEventPackageShowsItsProgressScreenFromTheQuestsMenu)
{
    TempDir dir;
    quietBonuses(dir.file("D"));
    // Some progress in three of the packages, and the quests menu's places.
    ProgramRun first = runEventScript(dir, "menu",
                                 std::string("wait 12\nreact event_santa Present Fire\nreact event_20th Air Fire\n"
                                             "react event_survivor Earth Earth\nreact event_qad Air Air\n"
                                             "react event_qad Heaven Fire\n") +
                                     kEventOpenQuests + "dump " + dir.file("menu-dump.txt") + "\nquit\n");
    ASSERT_EQ(first.code, 0) << first.err;
    const std::string menu = TempDir::read(dir.file("menu-dump.txt"));
    ASSERT_EQ(dumpField(widgetLine(menu, "PlayMenu"), "sub"), "QuestsMenu") << menu;

    struct Screen {
        const char* package;
        const char* layout;
    };
    const Screen screens[] = {{"event_santa", "EventSanta"},
                              {"event_qad", "EventQAD"},
                              {"event_survivor", "EventSurvivor"},
                              {"event_20th", "Event20th"}};
    std::string script = "wait 12\n";
    for (const Screen& screen : screens) {
        const std::string button = std::string("progress_") + screen.package;
        float x = 0, y = 0;
        ASSERT_TRUE(dumpCentre(menu, button, x, y)) << button << "\n" << menu;
        script += std::string(kEventOpenQuests) + "tap " + at(Point{x, y}) + "\nwait 40\ndump " +
                  dir.file(std::string(screen.layout) + ".txt") + "\n";
    }
    ProgramRun run = runEventScript(dir, "screens", script + "quit\n");
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string trace = TempDir::read(dir.file("screens-trace.txt"));
    for (const Screen& screen : screens)
        EXPECT_NE(traceLine(trace, std::string("layout ") + screen.layout), std::string::npos) << trace;

    // Santa: the dragon's present is made, the zombie's is not; the robot's
    // objective shows while kids-safe is off.
    const std::string santa = TempDir::read(dir.file("EventSanta.txt"));
    EXPECT_NE(santa.find("current=EventSanta"), std::string::npos) << santa;
    EXPECT_EQ(dumpField(widgetLine(santa, "dragon_01"), "visible"), "0") << santa;
    EXPECT_EQ(dumpField(widgetLine(santa, "dragon_02"), "visible"), "1") << santa;
    EXPECT_EQ(dumpField(widgetLine(santa, "zombie_01"), "visible"), "1") << santa;
    EXPECT_EQ(dumpField(widgetLine(santa, "zombie_02"), "visible"), "0") << santa;
    EXPECT_EQ(dumpField(widgetLine(santa, "robot"), "visible"), "1") << santa;
    EXPECT_EQ(dumpField(widgetLine(santa, "objectives"), "visible"), "1") << santa;
    EXPECT_EQ(dumpField(widgetLine(santa, "complete"), "visible"), "0") << santa;

    // Angels and demons: two of the angel's three elements are made (Heaven,
    // Halo), none of the demon's: the counts say so and the angel stands two
    // steps of 20 above the start point, the demon on it, give or take their
    // wobble.
    const std::string qad = TempDir::read(dir.file("EventQAD.txt"));
    EXPECT_NE(qad.find("current=EventQAD"), std::string::npos) << qad;
    EXPECT_EQ(dumpText(widgetLine(qad, "number_1")), "2/3") << qad;
    EXPECT_EQ(dumpText(widgetLine(qad, "number_2")), "0/3") << qad;
    const float start = eventFrameY(widgetLine(qad, "start_point"));
    EXPECT_NEAR(eventFrameY(widgetLine(qad, "angel")), start - 40.0f, 4.0f) << qad;
    EXPECT_NEAR(eventFrameY(widgetLine(qad, "demon")), start, 4.0f) << qad;

    // Survivor: under way, one marker of the trail is lit and no ending shows.
    const std::string survivor = TempDir::read(dir.file("EventSurvivor.txt"));
    EXPECT_NE(survivor.find("current=EventSurvivor"), std::string::npos) << survivor;
    int lit = 0;
    for (int i = 0; i < 8; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "pos_%02d", i);
        lit += dumpField(widgetLine(survivor, name), "visible") == "1" ? 1 : 0;
    }
    EXPECT_EQ(lit, 1) << survivor;
    for (const char* ending : {"complete_success", "complete_killed", "complete_torture"})
        EXPECT_EQ(dumpField(widgetLine(survivor, ending), "visible"), "0") << ending << "\n" << survivor;
    EXPECT_EQ(dumpField(widgetLine(survivor, "objectives"), "visible"), "1") << survivor;

    // The 20th century: the 1900s are done (the airplane), the 1910s are not.
    const std::string decades = TempDir::read(dir.file("Event20th.txt"));
    EXPECT_NE(decades.find("current=Event20th"), std::string::npos) << decades;
    EXPECT_EQ(dumpField(widgetLine(decades, "pos_00"), "state"), "complete") << decades;
    EXPECT_NE(dumpField(widgetLine(decades, "pos_01"), "state"), "complete") << decades;
}
