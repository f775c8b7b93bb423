// The desktop program's screens end to end: the first screen at start-up, a
// cross-fade there and back, focus loss mid-fade, and the phone aspect.
#include "ProgramSupport.h"
#include "platform/host/PngImage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The red, green and blue of each screen's background, compared with the screenshot's pixel at
// (40, 40). The cross-fade test also mixes the two, so a change to either layout's colour has to
// be made here as well.
const int kMainBackground[3] = {46, 98, 74};
const int kOptionsBackground[3] = {112, 64, 40};

// What one run leaves behind. `dumps` keeps the script's order, so dumps[1] is what the second
// "dump" line wrote, and `trace` is the whole trace as one text that the tests split again with
// lines().
struct ScreensRun {
    ProgramRun run;
    std::string trace;
    std::vector<std::string> dumps;
};

// Runs `script` (dumps written as "dump N" for the N-th dump) headless at 20 ms a step.
ScreensRun runScreens(const TempDir& dir, const std::string& script, const std::string& extra = "")
{
    // The tests write their scripts without paths. Here each bare "dump" gets a numbered file and
    // each "screenshot NAME" a file in the test's own folder, so a script with "dump", "wait 2",
    // "dump" writes dump0.txt and dump1.txt. Other lines pass through unchanged.
    std::string text;
    int dumps = 0;
    for (const std::string& line : lines(script)) {
        // The whole line has to be "dump": one that already carries a path is passed on as it is
        // and not counted. For screenshots, substr(11) drops the word and its space, which leaves
        // the name.
        if (line == "dump")
            text += "dump " + dir.file("dump" + std::to_string(dumps++) + ".txt") + "\n";
        else if (line.rfind("screenshot", 0) == 0)
            text += "screenshot " + dir.file(line.substr(11)) + "\n";
        else
            text += line + "\n";
    }
    dir.write("s.txt", text);
    std::string docs = dir.file("D");
    ScreensRun result;
    result.run = runProgram(dir, "--headless --fixed-step 20 --documents " + docs + " --trace " + docs +
                                     "/t.txt --script " + dir.file("s.txt") + " " + extra);
    // Read only after the program has ended. The trace lies inside the documents folder, next to
    // whatever else the run writes there.
    result.trace = TempDir::read(docs + "/t.txt");
    // One entry for each "dump" line of the script, so the tests' checks of dumps.size() guard the
    // indexing that follows them.
    for (int i = 0; i < dumps; ++i)
        result.dumps.push_back(TempDir::read(dir.file("dump" + std::to_string(i) + ".txt")));
    return result;
}

// The first line that begins with `start`, "" when there is none. Leading spaces count: "
// MainMenu " with two finds the layout's entry, while widgets stand four deep. The space after the
// name keeps a longer name with the same beginning from matching.
std::string lineStarting(const std::string& text, const std::string& start)
{
    for (const std::string& line : lines(text))
        if (line.rfind(start, 0) == 0)
            return line;
    return "";
}

// The line of the screen widget in its "screen NAME" section.
std::string screenLine(const std::string& dump, const std::string& name)
{
    std::vector<std::string> all = lines(dump);
    // The heading has to match as a whole line, and the bound i + 1 keeps a heading on the dump's
    // last line from reading past the end. Both that case and a missing screen give "".
    for (size_t i = 0; i + 1 < all.size(); ++i)
        if (all[i] == "screen " + name)
            return all[i + 1];
    return "";
}

// Red, green and blue at (x, y), with the alpha left out. Rows lie one after the other at four
// bytes a pixel: in a picture 1024 wide, (40, 40) starts at byte (40 * 1024 + 40) * 4 = 164000.
// The caller keeps x and y inside the picture.
std::vector<int> pixel(const PngImage& image, int x, int y)
{
    size_t at = (static_cast<size_t>(y) * image.width + static_cast<size_t>(x)) * 4;
    return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2]};
}

// Each channel may be off by `tolerance` on its own. The wanted values are doubles because a
// blended colour falls between whole numbers.
void expectColour(const std::vector<int>& got, const double want[3], double tolerance)
{
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(got[static_cast<size_t>(c)], want[c], tolerance) << "channel " << c;
}

// Counts whole lines that equal `line`, so "layout MainMenu" does not count a "command - layout
// MainMenu" line.
size_t countLines(const std::string& trace, const std::string& line)
{
    size_t n = 0;
    for (const std::string& l : lines(trace))
        n += l == line;
    return n;
}

} // namespace

TEST(ScreensProgram, TheMainMenuShowsAtStartUp)
{
    TempDir dir;
    ScreensRun r = runScreens(dir, "wait 12\ndump\nscreenshot shot.png\nquit\n");
    ASSERT_EQ(r.run.code, 0) << r.run.err;
    ASSERT_EQ(r.dumps.size(), 1u);
    const std::string& dump = r.dumps[0];

    size_t launch = traceLine(r.trace, "event event_application_launch");
    ASSERT_NE(launch, std::string::npos) << r.trace;
    EXPECT_EQ(countLines(r.trace, "layout MainMenu"), 1u) << r.trace;
    size_t layout = traceLine(r.trace, "layout MainMenu", launch);
    ASSERT_NE(layout, std::string::npos) << r.trace;
    // The main menu's pane controller shows its first pane while the screen
    // comes in; its switch is no screen switch.
    std::vector<std::string> all;
    // `layout` was counted in the full trace but is used below as an index into this filtered
    // list. That holds as long as no dropped line comes before the layout line.
    for (const std::string& text : lines(r.trace))
        if (text != "event event_widget_did_change intro")
            all.push_back(text);
    ASSERT_GT(all.size(), layout + 3);
    // Compared by their beginnings, since these events may carry parameters after the name.
    EXPECT_EQ(all[layout + 1].rfind("event event_layout_will_change", 0), 0u) << r.trace;
    EXPECT_EQ(all[layout + 2].rfind("event event_layout_did_change", 0), 0u) << r.trace;
    EXPECT_EQ(all[layout + 3], "event event_widget_did_change MainMenu");

    // The whole line is compared: at rest (state 0), with no previous screen and a history of the
    // main menu alone.
    EXPECT_EQ(lineStarting(dump, "switcher "),
              "switcher state=0 current=MainMenu previous=- history=MainMenu requests=0 preload=0 transition=0")
        << dump;
    EXPECT_EQ(lineStarting(dump, "layouts "), "layouts landscape=1");
    EXPECT_EQ(lineStarting(dump, "  MainMenu "), "  MainMenu uses=1 class=LayoutMainMenu") << dump;
    EXPECT_EQ(lineStarting(dump, "  Options "), "  Options uses=1 class=LayoutOptionsLandscape") << dump;
    EXPECT_EQ(dumpField(screenLine(dump, "MainMenu"), "frame"), "0,0,1024,768") << dump;
    // The title was made after the string tables loaded: its text, not its key.
    std::string title = lineStarting(dump, "    Label name=\"title\"");
    EXPECT_NE(title.find(" text=\"Zemble Orin\""), std::string::npos) << dump;

    PngImage shot;
    ASSERT_TRUE(shot.load(dir.file("shot.png")));
    const double background[3] = {double(kMainBackground[0]), double(kMainBackground[1]), double(kMainBackground[2])};
    expectColour(pixel(shot, 40, 40), background, 3);
    // The title's box (0, 280, 1024, 48) holds pixels of the text colour F4E6B0.
    size_t inked = 0;
    for (int y = 280; y < 328; ++y)
        for (int x = 0; x < 1024; ++x) {
            std::vector<int> p = pixel(shot, x, y);
            // A pixel counts when all three channels are within 12 of the text colour, which
            // leaves out most of the blended edges of the letters. Over 200 of the box's 49152
            // pixels show that text was drawn, not which text it was.
            inked += std::abs(p[0] - 0xF4) <= 12 && std::abs(p[1] - 0xE6) <= 12 && std::abs(p[2] - 0xB0) <= 12;
        }
    EXPECT_GT(inked, 200u);
}

TEST(ScreensProgram, CrossFadeThereAndBackByTheBackKey)
{
    TempDir dir;
    ScreensRun r = runScreens(dir, "wait 12\ncmd - layout Options crossfade\nwait 12\ndump\nscreenshot shot.png\n"
                                   "wait 14\ndump\nkey back\nwait 2\ndump\nquit\n");
    ASSERT_EQ(r.run.code, 0) << r.run.err;
    ASSERT_EQ(r.dumps.size(), 3u);

    // Mid-fade: 11 steps of 20 ms into half a second.
    const std::string& mid = r.dumps[0];
    std::string switcher = lineStarting(mid, "switcher ");
    EXPECT_EQ(dumpField(switcher, "state"), "5") << mid;
    EXPECT_EQ(dumpField(switcher, "current"), "Options");
    EXPECT_EQ(dumpField(switcher, "previous"), "MainMenu");
    // 11 steps are 220 ms of 500, and 0.44 * 255 = 112.2 gives 112. Only the incoming screen
    // fades; the old one stays opaque below it, so nothing behind the two shows through.
    EXPECT_EQ(dumpField(screenLine(mid, "Options"), "alpha"), "112") << mid;
    EXPECT_EQ(dumpField(screenLine(mid, "MainMenu"), "alpha"), "255") << mid;
    // The screenshot is the next frame's: 12 steps.
    PngImage shot;
    ASSERT_TRUE(shot.load(dir.file("shot.png")));
    // One step later it is 240 ms of 500, an alpha of 122. The red is then 46 * 133 / 255 + 112 *
    // 122 / 255, about 77.6; green and blue come to about 81.7 and 57.7.
    double blend[3];
    for (int c = 0; c < 3; ++c)
        blend[c] = kMainBackground[c] * (1.0 - 122.0 / 255.0) + kOptionsBackground[c] * 122.0 / 255.0;
    expectColour(pixel(shot, 40, 40), blend, 3);

    // The second dump comes after 12 + 14 steps, at least 520 ms, so the half second is over and
    // the old screen has no uses left.
    const std::string& after = r.dumps[1];
    switcher = lineStarting(after, "switcher ");
    EXPECT_EQ(dumpField(switcher, "state"), "0") << after;
    EXPECT_EQ(dumpField(switcher, "history"), "MainMenu,Options");
    EXPECT_EQ(lineStarting(after, "  MainMenu "), "  MainMenu uses=0 class=LayoutMainMenu") << after;
    EXPECT_EQ(dumpField(screenLine(after, "Options"), "alpha"), "255") << after;

    // The back key takes Options off the history instead of adding MainMenu a second time. Two
    // steps, 40 ms, are enough for this switch.
    const std::string& back = r.dumps[2];
    switcher = lineStarting(back, "switcher ");
    EXPECT_EQ(dumpField(switcher, "current"), "MainMenu") << back;
    EXPECT_EQ(dumpField(switcher, "history"), "MainMenu");
    EXPECT_EQ(lineStarting(back, "  Options "), "  Options uses=0 class=LayoutOptionsLandscape") << back;

    // The search starts after the command's own line, so the main menu's lines from start-up are
    // not taken for those of the way back.
    size_t command = traceLine(r.trace, "command - layout Options crossfade");
    ASSERT_NE(command, std::string::npos) << r.trace;
    std::vector<std::string> all = lines(r.trace);
    std::vector<std::string> expected = {"layout Options", "event event_layout_will_change",
                                         "event event_layout_did_change", "event event_widget_did_change Options",
                                         "layout MainMenu", "event event_layout_will_change",
                                         "event event_layout_did_change", "event event_widget_did_change MainMenu"};
    size_t next = 0;
    // Walks the trace with `next` at the line wanted now. Other events, such as a pane's, are
    // passed over, but every "layout " line is compared, so a switch nobody asked for fails the
    // test. The loop ends with the eighth match.
    for (size_t i = command + 1; i < all.size() && next < expected.size(); ++i) {
        if (all[i].rfind("layout ", 0) == 0 || all[i].rfind(expected[next], 0) == 0) {
            EXPECT_EQ(all[i].rfind(expected[next], 0), 0u) << i << ": " << all[i] << "\n" << r.trace;
            ++next;
        }
    }
    EXPECT_EQ(next, expected.size()) << r.trace;
}

TEST(ScreensProgram, FocusLossMidFadeCompletesTheSwitch)
{
    TempDir dir;
    // Focus goes after 5 steps, 100 ms into the 500 ms fade. The single step that follows is far
    // too short for the fade to end by itself, so a finished switch in the dump comes from the
    // focus loss.
    ScreensRun r = runScreens(dir, "wait 12\ncmd - layout Options crossfade\nwait 5\nfocus lost\nwait 1\ndump\nquit\n");
    ASSERT_EQ(r.run.code, 0) << r.run.err;
    ASSERT_EQ(r.dumps.size(), 1u);
    size_t close = traceLine(r.trace, "event event_application_close");
    ASSERT_NE(close, std::string::npos) << r.trace;
    size_t layout = traceLine(r.trace, "layout Options");
    // npos is the largest size_t, so a missing layout line fails here too.
    ASSERT_LT(layout, close) << r.trace;
    // The screen's own lines; Options' pane controller announces its first pane.
    std::vector<std::string> all = lines(r.trace);
    // Without this the pane's line would stand among the screen's own and shift the fixed offsets
    // from `layout` below.
    std::erase(all, "event event_widget_did_change general");
    EXPECT_EQ(all[layout + 2].rfind("event event_layout_did_change", 0), 0u) << r.trace;
    EXPECT_EQ(all[layout + 3], "event event_widget_did_change Options") << r.trace;
    // The screen has announced itself before the close event is sent.
    EXPECT_LT(layout + 3, close);

    const std::string& dump = r.dumps[0];
    EXPECT_EQ(dumpField(lineStarting(dump, "switcher "), "state"), "0") << dump;
    EXPECT_EQ(dumpField(screenLine(dump, "Options"), "alpha"), "255") << dump;
    // An empty result means the dump has no entry for the main menu's layout at all, unlike after
    // the undisturbed fade, where it was still listed with uses=0.
    EXPECT_EQ(lineStarting(dump, "  MainMenu "), "") << dump;
}

TEST(ScreensProgram, PhoneScreens)
{
    TempDir dir;
    // The extra argument goes at the end of the command line and selects the portrait profile,
    // whose screen is 320 x 568.
    ScreensRun r = runScreens(dir, "wait 12\ndump\nquit\n", "--profile phone");
    ASSERT_EQ(r.run.code, 0) << r.run.err;
    ASSERT_EQ(r.dumps.size(), 1u);
    EXPECT_EQ(lineStarting(r.dumps[0], "layouts "), "layouts landscape=0");
    EXPECT_EQ(dumpField(screenLine(r.dumps[0], "MainMenu"), "frame"), "0,0,320,568") << r.dumps[0];
}

TEST(ScreensProgram, MenuButtonsLeadToTheScreensAndBack)
{
    TempDir dir;
    // The main menu's "Options" button is centred at (512, 396) on the
    // 1024 x 768 screen, the options screen's back button at (64, 728); the
    // second tap lands where no button is and does nothing.
    ScreensRun r = runScreens(dir, "wait 12\ntap 512 396\nwait 30\ntap 900 40\nwait 5\ndump\ntap 64 728\nwait 30\n"
                                   "dump\nquit\n");
    ASSERT_EQ(r.run.code, 0) << r.run.err;
    ASSERT_EQ(r.dumps.size(), 2u);
    EXPECT_EQ(dumpField(lineStarting(r.dumps[0], "switcher "), "current"), "Options") << r.dumps[0];
    EXPECT_EQ(dumpField(lineStarting(r.dumps[1], "switcher "), "current"), "MainMenu") << r.dumps[1];

    size_t options = traceLine(r.trace, "command - layout Options");
    size_t back = traceLine(r.trace, "command - layout back");
    ASSERT_NE(options, std::string::npos) << r.trace;
    ASSERT_NE(back, std::string::npos) << r.trace;
    // The taps reach the switcher as commands, in the order they were made.
    EXPECT_LT(options, back);
    // The two taps, and the options screen's first tab, tapped as the screen appears.
    EXPECT_EQ(countLines(r.trace, "sound click"), 3u) << r.trace;
    EXPECT_EQ(countLines(r.trace, "event e_user_interaction {  }"), 3u) << r.trace;
}
