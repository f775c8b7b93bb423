// The sample screens' counters, bars and badges end to end: the main menu's
// package percentage and badges across a finished package, and the credits
// screen's score and bar fed by script events.
#include "ProgramSupport.h"
#include "platform/host/PngImage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What one scripted run leaves behind, read back after the program has ended: the exit result, the
// whole trace, and the dump texts in script order, so dumps[0] comes from the first "dump" line.
struct CountersRun {
    ProgramRun run;
    std::string trace;
    std::vector<std::string> dumps;
};

// Runs the script lines; "dump" becomes a dump to the next numbered file and
// "screenshot NAME" a picture in the folder.
CountersRun runCounters(const TempDir& dir, const std::vector<std::string>& script)
{
    std::string text;
    // Numbers the dump files while the script is built, and afterwards holds how many there are,
    // which drives the reading loop below.
    int dumps = 0;
    for (const std::string& line : script) {
        // The match is on the whole line, so a script that names its own dump file passes through
        // unchanged, and that file does not appear in the result.
        if (line == "dump")
            text += "dump " + dir.file("counters" + std::to_string(dumps++) + ".txt") + "\n";
        else if (line.rfind("screenshot ", 0) == 0)
            text += "screenshot " + dir.file(line.substr(11)) + "\n";
        else
            text += line + "\n";
    }
    dir.write("counters.txt", text);
    std::string docs = dir.file("D");
    CountersRun result;
    result.run = runProgram(dir, "--headless --fixed-step 20 --documents " + docs + " --trace " + dir.file("t.txt") +
                                     " --script " + dir.file("counters.txt"));
    // The trace and dumps are read only once runProgram has returned, when the program has
    // finished writing them.
    result.trace = TempDir::read(dir.file("t.txt"));
    for (int i = 0; i < dumps; ++i)
        result.dumps.push_back(TempDir::read(dir.file("counters" + std::to_string(i) + ".txt")));
    return result;
}

// The line of the widget named `name` in the dump's "screen SCREEN" section,
// and the line of a descendant of it by name.
std::string widgetLine(const std::string& dump, const std::string& screen, const std::string& name)
{
    bool inside = false;
    for (const std::string& line : lines(dump)) {
        if (line.rfind("screen ", 0) == 0 || line == "overlay") {
            // Headers start at the first column. Each one closes the section before it, so a
            // widget of the same name on another screen or in the overlay is not taken.
            inside = line == "screen " + screen;
            continue;
        }
        // The quotes make the name match whole: "progress" does not find "progress_badge".
        if (inside && line.find(" name=\"" + name + "\"") != std::string::npos)
            return line;
    }
    // Callers get an empty string for a missing widget, and the line otherwise keeps its
    // indentation, which childLine and the type checks rely on.
    return "";
}

std::string childLine(const std::string& dump, const std::string& screen, const std::string& parent,
                      const std::string& child)
{
    std::vector<std::string> all = lines(dump);
    // With no such parent this is empty and its indent is npos. No line is deeper than that, so
    // the result is empty too.
    std::string parentLine = widgetLine(dump, screen, parent);
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i] != parentLine)
            continue;
        // Descendants are the lines that follow with a deeper indent; the first line at the
        // parent's depth or above ends the subtree. Starting at i + 1 lets a child share its
        // parent's name, as the Credits bar does.
        for (size_t j = i + 1; j < all.size() && all[j].find_first_not_of(' ') > parentLine.find_first_not_of(' ');
             ++j)
            if (all[j].find(" name=\"" + child + "\"") != std::string::npos)
                return all[j];
    }
    return "";
}

// Takes one number from the comma-separated frame, counting from 0. For "10,20,300,8" and index 2,
// `at` moves to 3, then 6, and stof reads 300, stopping at the comma. The index must lie within
// the list: past the last comma npos + 1 wraps to 0.
float frameField(const std::string& line, int index)
{
    std::string frame = dumpField(line, "frame");
    size_t at = 0;
    for (int i = 0; i < index; ++i)
        at = frame.find(',', at) + 1;
    return std::stof(frame.substr(at));
}

} // namespace

TEST(CountersProgram, TheMainMenuFollowsAFinishedPackage)
{
    TempDir dir;
    // The second dump comes before the menu is left, so the badge must change while the menu stays
    // up. The trip to Options and back then checks what the menu shows on return.
    CountersRun r = runCounters(dir, {"wait 12", "dump", "react main_game_1 Water Water", "react main_game_1 Fire Air",
                                      "react main_game_1 Sea Energy", "react main_game_1 Life Earth", "wait 3", "dump",
                                      "cmd - layout Options", "wait 5", "cmd - layout MainMenu", "wait 5", "dump",
                                      "quit"});
    ASSERT_EQ(r.run.code, 0) << r.run.err;
    // Fatal, because the dumps are indexed below.
    ASSERT_EQ(r.dumps.size(), 3u);

    const std::string& first = r.dumps[0];
    std::string progress = widgetLine(first, "MainMenu", "progress");
    // Position 0 pins both the widget's type and its depth, since a deeper one would begin with
    // more spaces.
    EXPECT_EQ(progress.find("    GameProgressWidget "), 0u) << first;
    EXPECT_EQ(dumpField(progress, "visible"), "1") << progress;
    std::string value = childLine(first, "MainMenu", "progress", "value");
    // Only the percent sign before the closing quote is checked, so the test does not depend on
    // the exact figure.
    EXPECT_NE(value.find("%\""), std::string::npos) << value;
    std::string badge = widgetLine(first, "MainMenu", "quest_badge");
    EXPECT_EQ(badge.find("    EpisodeBadge "), 0u) << first;
    EXPECT_EQ(dumpField(badge, "shown"), "-1") << badge;

    EXPECT_NE(traceLine(r.trace, "event e_game_unlocked quest_1"), std::string::npos) << r.trace;
    EXPECT_EQ(dumpField(widgetLine(r.dumps[1], "MainMenu", "quest_badge"), "shown"), "0") << r.dumps[1];

    const std::string& last = r.dumps[2];
    EXPECT_EQ(dumpField(widgetLine(last, "MainMenu", "progress"), "visible"), "0") << last;
    EXPECT_EQ(dumpField(widgetLine(last, "MainMenu", "quest_badge"), "shown"), "0") << last;
    std::string questProgress = widgetLine(last, "MainMenu", "progress_badge");
    EXPECT_EQ(questProgress.find("    QuestProgressBadge "), 0u) << last;
    EXPECT_EQ(dumpField(questProgress, "visible"), "1") << questProgress;
    EXPECT_EQ(dumpField(questProgress, "shown"), "2") << questProgress;
}

TEST(CountersProgram, TheCreditsScoreAndBarFollowScriptEvents)
{
    TempDir dir;
    // The crossfade gets time to play before the events are sent, as the colour checks need the
    // Credits screen unblended.
    CountersRun r = runCounters(dir, {"wait 12", "cmd - layout Credits crossfade", "wait 30",
                                      "event e_credits_score {\"value\":[3,7]}", "event e_credits_bar {\"val\":0.25}",
                                      "wait 2", "dump", "screenshot credits.png", "quit"});
    ASSERT_EQ(r.run.code, 0) << r.run.err;
    ASSERT_EQ(r.dumps.size(), 1u);
    const std::string& dump = r.dumps[0];

    EXPECT_EQ(dumpField(childLine(dump, "Credits", "score", "value"), "text"), "\"3/7\"") << dump;
    EXPECT_NE(traceLine(r.trace, "event e_credits_score_play play"), std::string::npos) << r.trace;

    std::string bar = widgetLine(dump, "Credits", "bar");
    EXPECT_EQ(dumpField(bar, "value"), "0.25") << bar;
    EXPECT_EQ(dumpField(bar, "range"), "0,1") << bar;
    std::string fill = childLine(dump, "Credits", "bar", "bar");
    float barX = frameField(bar, 0);
    float barY = frameField(bar, 1);
    float barWidth = frameField(bar, 2);
    // A value of 0.25 in the range 0 to 1 fills a quarter of the width.
    EXPECT_FLOAT_EQ(frameField(fill, 2), barWidth / 4) << fill;

    // The bar's picture over the first quarter, the background's beyond.
    PngImage shot;
    ASSERT_TRUE(shot.load(dir.file("credits.png")));
    // Frame coordinates serve directly as pixel positions, four bytes to a pixel, on a row 12
    // pixels below the bar's top. Channel 0 is red and 1 is green.
    auto channel = [&](float x, int c) {
        size_t at = (static_cast<size_t>(barY + 12) * shot.width + static_cast<size_t>(x)) * 4;
        return static_cast<int>(shot.rgba[at + static_cast<size_t>(c)]);
    };
    // Samples stay 10 pixels clear of the ends and of the fill's edge. A bar at 100 with width 400
    // is read at 110 and 190 here, then at 210 and 490 below. The bar must be wider than 40 for
    // these points to fall inside the quarter.
    for (float x : {barX + 10, barX + barWidth / 4 - 10}) {
        EXPECT_NEAR(channel(x, 0), 240, 6) << x;
        EXPECT_NEAR(channel(x, 1), 170, 6) << x;
    }
    for (float x : {barX + barWidth / 4 + 10, barX + barWidth - 10}) {
        EXPECT_NEAR(channel(x, 0), 50, 6) << x;
        EXPECT_NEAR(channel(x, 1), 48, 6) << x;
    }
}

TEST(CountersProgram, TheCreditsButtonShowsTheBarAtItsLaidOutValue)
{
    TempDir dir;
    // The screen is reached by a tap and no counter events are sent, so the values checked are the
    // ones it starts with.
    CountersRun r = runCounters(dir, {"wait 12", "tap 512 468", "wait 40", "dump", "quit"});
    ASSERT_EQ(r.run.code, 0) << r.run.err;
    ASSERT_EQ(r.dumps.size(), 1u);
    std::string bar = widgetLine(r.dumps[0], "Credits", "bar");
    EXPECT_EQ(dumpField(bar, "value"), "0.6") << r.dumps[0];
    // 0.6 has no exact binary form, hence a tolerance here where the quarter fill is compared more
    // tightly.
    EXPECT_NEAR(frameField(childLine(r.dumps[0], "Credits", "bar", "bar"), 2), 0.6f * frameField(bar, 2), 0.01f);
    EXPECT_EQ(dumpField(childLine(r.dumps[0], "Credits", "score", "value"), "text"), "\"0/0\"");
}
