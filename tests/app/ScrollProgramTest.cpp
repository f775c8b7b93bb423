// The desktop program with the sample Credits list (the wheel over the list
// and a flick both scroll it, the flick up to its far end), the Options
// panes (switched by command, a second request for "about" goes back) and the
// tablet encyclopedia's alphabetical list, kept inside its frame.
#include "ProgramSupport.h"
#include "platform/host/PngImage.h"
#include "support/BuildPaths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The content's y of the scroll view's dump line; NaN without one.
float contentY(const std::string& dump, const std::string& name)
{
    for (const std::string& line : lines(dump)) {
        // The quotes are part of the search, so "credits_list" does not match a widget whose name
        // merely contains it.
        if (line.find("name=\"" + name + "\"") == std::string::npos)
            continue;
        std::string content = dumpField(line, "content");
        size_t comma = content.find(',');
        // The field reads "x,y,w,h". strtof starts behind the first comma and stops at the next,
        // so "0,-200,1024,900" gives -200.
        if (comma != std::string::npos)
            return std::strtof(content.c_str() + comma + 1, nullptr);
    }
    // NaN is near no number, so a missing widget fails EXPECT_NEAR instead of passing for a list
    // at 0.
    return std::nanf("");
}

} // namespace

TEST(ScrollProgram, CreditsListScrollsByWheelAndFlick)
{
    TempDir dir;
    // The pointer is put over the list before the wheel turns. The drag then moves 200 up in two
    // moves with a step between them and lets go while moving; 150 steps, 3 seconds, let the list
    // come to rest before the second dump.
    dir.write("s.txt", "wait 12\ncmd - layout Credits crossfade\nwait 30\nhover 512 250\nwheel 0 200\nwait 100\n"
                       "dump " + dir.file("d1.txt") + "\ndown 512 320\nmove 512 220\nwait 1\nmove 512 120\n"
                       "up 512 120\nwait 150\ndump " + dir.file("d2.txt") + "\nquit\n");
    ProgramRun run = runProgram(dir, "--headless --fixed-step 20 --documents " + dir.file("D") + " --trace " +
                                         dir.file("trace.txt") + " --script " + dir.file("s.txt"));
    ASSERT_EQ(run.code, 0) << run.err;
    // The content moves up as the list scrolls on, so its y is negative: a wheel of 200 gives
    // -200.
    EXPECT_NEAR(contentY(TempDir::read(dir.file("d1.txt")), "credits_list"), -200.0f, 0.5f);
    // From -200 the finger's 200 alone would lead to -400. The list comes to rest at -300, its far
    // end, so this number changes with the length of the credits.
    EXPECT_NEAR(contentY(TempDir::read(dir.file("d2.txt")), "credits_list"), -300.0f, 0.5f);
}

TEST(ScrollProgram, OptionsPanesSwitchByCommandAndToggleBack)
{
    TempDir dir;
    dir.write("s.txt", "wait 12\ncmd - layout Options crossfade\nwait 30\ncmd options_panes change about crossfade\n"
                       "wait 30\ndump " + dir.file("d1.txt") + "\ncmd options_panes change about\nwait 30\ndump " +
                           dir.file("d2.txt") + "\nquit\n");
    ProgramRun run = runProgram(dir, "--headless --fixed-step 20 --documents " + dir.file("D") + " --trace " +
                                         dir.file("trace.txt") + " --script " + dir.file("s.txt"));
    ASSERT_EQ(run.code, 0) << run.err;
    // The pane shown by the options' pane controller, "" when the dump has no such widget, which
    // equals neither expected name.
    auto paneOf = [](const std::string& dump) {
        for (const std::string& line : lines(dump))
            if (line.find("name=\"options_panes\"") != std::string::npos)
                return dumpField(line, "pane");
        return std::string();
    };
    EXPECT_EQ(paneOf(TempDir::read(dir.file("d1.txt"))), "about");
    EXPECT_EQ(paneOf(TempDir::read(dir.file("d2.txt"))), "general");
    std::string trace = TempDir::read(dir.file("trace.txt"));
    // Each search starts from the line found before it. The general pane is also announced when
    // the options screen first appears, and a search from the top could find that line instead of
    // the way back.
    size_t command = traceLine(trace, "command options_panes change about crossfade");
    ASSERT_NE(command, std::string::npos) << trace;
    size_t about = traceLine(trace, "event event_widget_did_change about", command);
    ASSERT_NE(about, std::string::npos) << trace;
    EXPECT_NE(traceLine(trace, "event event_widget_did_change general", about), std::string::npos) << trace;
}

TEST(ScrollProgram, EventSwitchOverlayAnswersOnlyWhileOn)
{
    TempDir dir;
    std::string bundle = dir.file("bundle");
    std::string ignored;
    // cp -rs makes real folders filled with symbolic links to the bundle's files. The fixtures'
    // folder can so be linked in as "test" without touching the bundle itself, and the overlay is
    // found as test/switch.xml.
    runCommand("cp -rs " + BuildPaths::bundleDir() + " " + bundle, ignored);
    std::filesystem::create_directory_symlink((BuildPaths::fixturesDir() + "/ui/layouts"), bundle + "/aspect/1024x768/test");
    // The same event is sent three times: before the switch is turned on, after {"enable":true},
    // and after {"enable":1}. Only the middle one is to be answered, for the number 1 does not
    // count as true and leaves the switch off.
    dir.write("s.txt", "wait 2\nevent e_case\nevent e_ctrl {\"enable\":true}\nevent e_case\nevent e_ctrl "
                       "{\"enable\":1}\nevent e_case\nwait 2\ndump " + dir.file("d.txt") + "\nquit\n");
    ProgramRun run = runProgram(dir, "--headless --fixed-step 20 --bundle " + bundle + " --documents " +
                                         dir.file("D") + " --trace " + dir.file("trace.txt") +
                                         " --overlay test/switch.xml --script " + dir.file("s.txt"));
    ASSERT_EQ(run.code, 0) << run.err;
    std::string trace = TempDir::read(dir.file("trace.txt"));
    std::vector<std::string> all = lines(trace);
    size_t first = traceLine(trace, "event e_case");
    ASSERT_NE(first, std::string::npos) << trace;
    // Starts one line further on, or the first e_case would be found again.
    size_t second = traceLine(trace, "event e_case", first + 1);
    ASSERT_NE(second, std::string::npos) << trace;
    ASSERT_LT(second + 2, all.size());
    // The two answers come directly after the event, in this order, before any other line of the
    // trace.
    EXPECT_EQ(all[second + 1].rfind("event e_g1 { \"n\" : 1 }", 0), 0u) << trace;
    EXPECT_EQ(all[second + 2].rfind("event e_g2 { \"n\" : 2 }", 0), 0u) << trace;
    // A single e_g1 in the whole trace shows that the first and third e_case went unanswered.
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const std::string& l) { return l.rfind("event e_g1", 0) == 0; }),
              1);
    std::string dump = TempDir::read(dir.file("d.txt"));
    EXPECT_NE(dump.find("enabled=0"), std::string::npos) << dump;
}

// The tablet encyclopedia with more discoveries than its list shows: the list
// draws nothing below its frame (no row, no name over the bottom bar), and
// scrolled to its end the last row's names still show inside it.
TEST(ScrollProgram, TheTabletAlphabetListDrawsOnlyInsideItsFrame)
{
    TempDir dir;
    quietBonuses(dir.file("D"));
    // The discoveries have to make the list clearly longer than its frame. With too many pairs
    // taken out, the check of the content's height below stops the test.
    const char* const pairs[][2] = {
        {"Fire", "Water"}, {"Earth", "Fire"},  {"Earth", "Water"}, {"Air", "Fire"},     {"Water", "Water"},
        {"Energy", "Sea"}, {"Earth", "Life"},  {"Fire", "Sea"},    {"Air", "Lava"},     {"Air", "Stone"},
        {"Fire", "Sand"},  {"Fire", "Stone"},  {"Air", "Air"},     {"Air", "Earth"},    {"Air", "Steam"},
        {"Cloud", "Water"}, {"Earth", "Rain"}, {"Plant", "Plant"}, {"Mud", "Plant"},    {"Life", "Sea"},
        {"Air", "Life"},   {"Human", "Metal"}, {"Tool", "Tree"},
    };
    std::string script = "wait 12\n";
    for (const auto& pair : pairs)
        script += std::string("react main_game_1 ") + pair[0] + " " + pair[1] + "\n";
    // The first dump and the screenshot show the list at its top. The wheel's 3000 is meant to go
    // past the end, so that the second dump shows the list stopped there, whatever its exact
    // length.
    script += "cmd - layout Encyclopedia\nwait 80\nscreenshot " + dir.file("top.png") + "\ndump " +
              dir.file("top.txt") + "\nhover 150 400\nwheel 0 3000\nwait 80\ndump " + dir.file("end.txt") + "\nquit\n";
    dir.write("s.txt", script);
    ProgramRun run = runProgram(dir, "--headless --fixed-step 20 --documents " + dir.file("D") + " --script " +
                                         dir.file("s.txt"));
    ASSERT_EQ(run.code, 0) << run.err;

    // The list's content runs on below its frame.
    const std::string top = TempDir::read(dir.file("top.txt"));
    const std::string list = widgetLine(top, "search");
    ASSERT_NE(list, "") << top;
    float x = 0, y = 0, w = 0, h = 0;
    std::sscanf(dumpField(list, "frame").c_str(), "%f,%f,%f,%f", &x, &y, &w, &h);
    // Kept aside because h is read again below, for the content's height.
    const float viewHeight = h;
    float listX = 0, listY = 0, backX = 0, backY = 0;
    ASSERT_TRUE(dumpCentre(top, "search", listX, listY));
    ASSERT_TRUE(dumpCentre(top, "back", backX, backY));
    // The edges on the screen come from the widget's centre and the frame's size: a list centred
    // at (150, 400) and 300 x 600 large would span 0 to 300 and end at 700. They have to be worked
    // out before the next sscanf overwrites w and h.
    const unsigned left = static_cast<unsigned>(listX - w / 2);
    const unsigned right = static_cast<unsigned>(listX + w / 2);
    const unsigned bottom = static_cast<unsigned>(listY + h / 2);
    std::sscanf(dumpField(list, "content").c_str(), "%f,%f,%f,%f", &x, &y, &w, &h);
    // Without at least 100 of content below the frame there would be nothing to spill out, and the
    // pixel check would pass without testing anything.
    ASSERT_GT(h, viewHeight + 100.0f) << list;

    // Between the list's bottom and the back button each row of the screen is
    // one flat colour under the whole width of the list.
    PngImage shot;
    ASSERT_TRUE(shot.load(dir.file("top.png")));
    ASSERT_EQ(shot.width, 1024u);
    // The strip ends 26 above the back button's centre, to keep the button out of it. The
    // assertion leaves at least seven rows to look at.
    const unsigned below = static_cast<unsigned>(backY) - 24 - 2;
    ASSERT_GT(below, bottom + 8);
    int stray = 0;
    // Each pixel is compared with the leftmost of its own row, so the background may change from
    // row to row. Differences of 10, 10 and 10 add up to 30 and still pass; 31 counts as one stray
    // pixel.
    for (unsigned row = bottom + 2; row < below; ++row)
        for (unsigned column = left; column < right; ++column) {
            const size_t first = (static_cast<size_t>(row) * shot.width + left) * 4;
            const size_t at = (static_cast<size_t>(row) * shot.width + column) * 4;
            stray += std::abs(shot.rgba[at] - shot.rgba[first]) + std::abs(shot.rgba[at + 1] - shot.rgba[first + 1]) +
                             std::abs(shot.rgba[at + 2] - shot.rgba[first + 2]) >
                     30;
        }
    EXPECT_EQ(stray, 0) << "pixels of the list drawn below it";

    // At the end the last row's names lie inside the list's frame.
    const std::string end = TempDir::read(dir.file("end.txt"));
    // x, y, w and h now hold the content at the list's end. Its lower edge has to meet the view's:
    // 900 of content in a view of 600 gives y = -300, and -300 + 900 = 600.
    std::sscanf(dumpField(widgetLine(end, "search"), "content").c_str(), "%f,%f,%f,%f", &x, &y, &w, &h);
    EXPECT_NEAR(y + h, viewHeight, 1.0f) << widgetLine(end, "search");
    float lowest = 0.0f;
    for (const std::string& line : lines(end)) {
        float sx = 0, sy = 0, sw = 0, sh = 0, cx = 0, cy = 0, cw = 0, ch = 0;
        // Only lines with both a screen and a caption rectangle count, and only widgets that start
        // left of the list's right edge. They are chosen by position, not by parent.
        if (std::sscanf(dumpField(line, "screen").c_str(), "%f,%f,%f,%f", &sx, &sy, &sw, &sh) != 4 ||
            std::sscanf(dumpField(line, "caption").c_str(), "%f,%f,%f,%f", &cx, &cy, &cw, &ch) != 4 ||
            sx >= static_cast<float>(right))
            continue;
        // The caption's rectangle is relative to its widget: a widget at 600 with a caption at 50,
        // 20 high, reaches down to 670.
        lowest = std::max(lowest, sy + cy + ch);
    }
    // `lowest` stays 0 when no caption was found, which would satisfy the upper limit alone. This
    // lower limit shows that a row near the list's end was really measured.
    EXPECT_GT(lowest, static_cast<float>(bottom) - 100.0f);
    EXPECT_LE(lowest, static_cast<float>(bottom)) << "the last row's names hang below the list";
}
