// The sample's toggles, tab row, slide-to-reset knob, toolbar button, gallery
// row, parallax decoration and element pictures, played through the desktop
// program.
#include "ProgramSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

// What one run leaves for the checks. The tests look at `run.code` first, because trace and dumps
// mean little if the program failed. `dumps` has one entry for each "dump" line of the script, in
// script order, and `documents` is the path of the run's folder inside the caller's TempDir, where
// the save files can be read.
struct ScriptRun {
    ProgramRun run;
    std::string trace;
    std::vector<std::string> dumps;
    std::string documents;
};

// Runs `script` headless at 20 ms a step over an empty documents folder; a
// line "dump" writes the next numbered dump.
ScriptRun runScript(const TempDir& dir, const std::string& script, const std::string& env = "")
{
    std::string text;
    int dumps = 0;
    for (const std::string& line : lines(script)) {
        // Only a line that is exactly "dump" is rewritten. The script "dump", "wait 30", "dump"
        // thus writes dump0.txt and dump1.txt, and the final count tells the loop below how many
        // files to read back.
        if (line == "dump")
            text += "dump " + dir.file("dump" + std::to_string(dumps++) + ".txt") + "\n";
        else
            text += line + "\n";
    }
    dir.write("s.txt", text);
    ScriptRun result;
    result.documents = dir.file("D");
    // Has to come before the program starts, as it prepares the documents folder the program is
    // about to use.
    quietBonuses(result.documents);
    result.run = runProgram(dir, "--headless --fixed-step 20 --documents " + result.documents + " --trace " +
                                     dir.file("t.txt") + " --script " + dir.file("s.txt"),
                            env);
    result.trace = TempDir::read(dir.file("t.txt"));
    for (int i = 0; i < dumps; ++i)
        result.dumps.push_back(TempDir::read(dir.file("dump" + std::to_string(i) + ".txt")));
    return result;
}

// The dump line of the widget with that class and name.
std::string togglesWidgetLine(const std::string& dump, const std::string& cls, const std::string& name)
{
    // The closing quote is part of the key, so a search for "dot_1" does not find "dot_10".
    std::string key = cls + " name=\"" + name + "\"";
    for (const std::string& line : lines(dump)) {
        size_t start = line.find_first_not_of(' ');
        // The key must stand at the start of the line's text, so a class whose name merely ends in
        // `cls` does not match, nor does a mention further along the line.
        if (start != std::string::npos && line.compare(start, key.size(), key) == 0)
            return line;
    }
    return "";
}

// The line of the named direct child of the widget at that line.
std::string toggleChildLine(const std::string& dump, const std::string& parentLine, const std::string& name)
{
    std::vector<std::string> all = lines(dump);
    for (size_t i = 0; i < all.size(); ++i) {
        // The parent is found by comparing the whole line, so `parentLine` must come from this
        // same dump; a line from another dump may differ in a single field and find nothing.
        if (all[i] != parentLine)
            continue;
        size_t depth = all[i].find_first_not_of(' ');
        // The subtree ends at the first line no deeper than the parent. A blank line has no first
        // character, which gives npos, and so does not end it.
        for (size_t j = i + 1; j < all.size() && all[j].find_first_not_of(' ') > depth; ++j) {
            // Each level is indented by two spaces: for a parent at 4 a child stands at 6, and a
            // grandchild of the same name at 8 is passed over.
            if (all[j].find_first_not_of(' ') == depth + 2 && all[j].find(" name=\"" + name + "\"") != std::string::npos)
                return all[j];
        }
    }
    return "";
}

// Sample positions on the 1024 x 768 screen.
const char* const kFacebook = "382 250";
const char* const kTabAbout = "432 176";
const char* const kKnob = "382 410";
const char* const kTarget = "612 420";
const char* const kBoxLeft = "416 492";
const char* const kToolbar = "976 48";
const char* const kGalleryNext = "564 684";

// The pane shown by the Options pane controller in a dump.
std::string shownPane(const std::string& dump)
{
    return dumpField(togglesWidgetLine(dump, "PaneControllerWidget", "options_panes"), "pane");
}

} // namespace

TEST(TogglesProgram, CheckButtonWaitsAndTabsStaySelected)
{
    TempDir dir;
    // The sign-in the check starts waits for a browser that never answers.
    const std::string bin = dir.file("bin");
    ::mkdir(bin.c_str(), 0700);
    dir.write("bin/xdg-open", "#!/bin/sh\nexit 0\n");
    ::chmod(dir.file("bin/xdg-open").c_str(), 0755);
    const char* path = std::getenv("PATH");
    // The folder goes in front of the existing PATH so that this xdg-open is found before an
    // installed one; the rest of PATH stays for the other commands the program may need.
    const std::string env = "PATH=" + bin + ":" + (path != nullptr ? path : "") +
                            " ZEMBLE_ORIN_LOGIN_URL=http://127.0.0.1:9/login";
    // The first dump comes only 2 after the tap, to show the button while it waits, and the second
    // after the change to the other tab has had time to finish.
    ScriptRun r = runScript(dir, std::string("wait 12\ncmd - layout Options crossfade\nwait 30\ntap ") + kFacebook +
                               "\nwait 2\ndump\ntap " + kTabAbout + "\nwait 30\ndump\nquit\n", env);
    ASSERT_EQ(r.run.code, 0) << r.run.err;
    ASSERT_EQ(r.dumps.size(), 2u);
    const std::string& first = r.dumps[0];
    std::string facebook = togglesWidgetLine(first, "JCheckButton", "facebook");
    // "turningOn" is the state between off and on. While it lasts the "off" picture stays visible
    // at alpha 127, about half of 255, and the "on" picture remains hidden.
    EXPECT_EQ(dumpField(facebook, "check"), "turningOn") << first;
    std::string off = toggleChildLine(first, facebook, "off");
    EXPECT_EQ(dumpField(off, "alpha"), "127") << first;
    EXPECT_EQ(dumpField(off, "visible"), "1");
    EXPECT_EQ(dumpField(toggleChildLine(first, facebook, "on"), "visible"), "0");
    std::string general = togglesWidgetLine(first, "JButton", "tab_general");
    EXPECT_EQ(dumpField(general, "state"), "selected") << first;
    // The selected tab is disabled as long as its pane is shown.
    EXPECT_EQ(dumpField(general, "enabled"), "0");
    // The check button lives in the pane "general" of the pane controller.
    EXPECT_EQ(shownPane(first), "general") << first;

    const std::string& second = r.dumps[1];
    std::string about = togglesWidgetLine(second, "JButton", "tab_about");
    EXPECT_EQ(dumpField(about, "state"), "selected") << second;
    EXPECT_EQ(dumpField(about, "enabled"), "0");
    general = togglesWidgetLine(second, "JButton", "tab_general");
    // The tab that was left must have lost both marks of the first dump, "selected" and the "0"
    // for enabled.
    EXPECT_EQ(dumpField(general, "state"), "") << second;
    EXPECT_EQ(dumpField(general, "enabled"), "");
    EXPECT_EQ(shownPane(second), "about") << second;
    // The toggles' pane left with the pane it belongs to.
    EXPECT_EQ(togglesWidgetLine(second, "JCheckButton", "facebook"), "") << second;
    EXPECT_NE(traceLine(r.trace, "command options_panes change general crossfade"), std::string::npos) << r.trace;
    EXPECT_NE(traceLine(r.trace, "command options_panes change about crossfade"), std::string::npos) << r.trace;
}

TEST(TogglesProgram, SlidingTheKnobAsksThenResetsThePackage)
{
    TempDir dir;
    // The reaction comes first so that there is progress to erase. The drag is a press on the
    // knob, a move part of the way, a move to the target and the release there. The dump is taken
    // before the tap on the box's left button, so it shows the question still open, while the
    // trace and the save file show what followed the answer.
    ScriptRun r = runScript(dir, std::string("wait 12\nreact main_game_1 Water Fire\ncmd - layout Options crossfade\n"
                                       "wait 30\ncmd options_panes change progress\nwait 5\ndown ") +
                               kKnob + "\nmove 500 410\nmove " + kTarget + "\nup " + kTarget + "\nwait 15\ndump\n" +
                               "tap " + kBoxLeft + "\nwait 30\nquit\n");
    ASSERT_EQ(r.run.code, 0) << r.run.err;
    ASSERT_EQ(r.dumps.size(), 1u);
    const std::string& dump = r.dumps[0];
    // The newlines on both sides make this match the whole heading line only, not the word inside
    // another line. Everything from there on is searched for the box.
    size_t overlay = dump.find("\noverlay\n");
    ASSERT_NE(overlay, std::string::npos) << dump;
    std::string inOverlay = dump.substr(overlay);
    std::string box = togglesWidgetLine(inOverlay, "JMessageBox", "message_box");
    ASSERT_NE(box, "") << dump;
    EXPECT_NE(togglesWidgetLine(inOverlay, "Label", "message").find("text=\"Reset this package?\""), std::string::npos)
        << inOverlay;
    // Looked up in the whole dump, because the knob belongs to the screen beneath the box. It
    // stays in "confirming" until the question is answered.
    EXPECT_EQ(dumpField(togglesWidgetLine(dump, "DragResetWidget", "drag_reset"), "drag"), "confirming") << dump;

    size_t made = traceLine(r.trace, "react main_game_1 Water Fire made Steam");
    ASSERT_NE(made, std::string::npos) << r.trace;
    // The search starts at the reaction's position, so the reset only counts if it came after the
    // element was made.
    EXPECT_NE(traceLine(r.trace, "event event_game_reset main_game_1", made), std::string::npos) << r.trace;
    std::string save = TempDir::read(r.documents + "/main_game_1_save.xml");
    // A missing or empty save would pass the next check without proving anything.
    ASSERT_FALSE(save.empty());
    EXPECT_EQ(save.find("Steam"), std::string::npos) << save;
}

TEST(TogglesProgram, ToolbarGalleryAndParallaxOnTheWayToTheCredits)
{
    TempDir dir;
    // The first dump follows the tap by one wait, to catch the button's tap effect before the
    // screen changes. The second shows the credits once they have settled, and the third the
    // gallery after its step to the next page.
    ScriptRun r = runScript(dir, std::string("wait 12\ntap ") + kToolbar + "\nwait 1\ndump\nwait 30\ndump\ntap " +
                               kGalleryNext + "\nwait 30\ndump\nquit\n");
    ASSERT_EQ(r.run.code, 0) << r.run.err;
    ASSERT_EQ(r.dumps.size(), 3u);
    EXPECT_EQ(dumpField(togglesWidgetLine(r.dumps[0], "ToolbarButton", "credits_toolbar"), "tap"), "1") << r.dumps[0];
    std::string switcher;
    for (const std::string& line : lines(r.dumps[1]))
        if (line.rfind("switcher ", 0) == 0)
            switcher = line;
    EXPECT_EQ(dumpField(switcher, "current"), "Credits") << r.dumps[1];
    // Kept to compare with the frame after the gallery has moved.
    std::string before = dumpField(togglesWidgetLine(r.dumps[1], "JImage", "decoration"), "frame");
    EXPECT_NE(togglesWidgetLine(r.dumps[1], "ElementWidget", "element_water").find("element=Water style=2"),
              std::string::npos)
        << r.dumps[1];

    const std::string& after = r.dumps[2];
    // The dots are looked up through this line, so it has to be read from the same dump as they
    // are.
    std::string control = togglesWidgetLine(after, "GalleryControl", "gallery_control");
    EXPECT_EQ(dumpField(control, "index"), "1") << after;
    std::string dot1 = toggleChildLine(after, control, "dot_1");
    std::string dot0 = toggleChildLine(after, control, "dot_0");
    // At index 1 the second dot shows its "on" picture, while the first must have gone back to
    // "off" with "on" hidden.
    EXPECT_EQ(dumpField(toggleChildLine(after, dot1, "on"), "visible"), "1") << after;
    EXPECT_EQ(dumpField(toggleChildLine(after, dot0, "off"), "visible"), "1") << after;
    EXPECT_EQ(dumpField(toggleChildLine(after, dot0, "on"), "visible"), "0") << after;
    std::string moved = dumpField(togglesWidgetLine(after, "JImage", "decoration"), "frame");
    EXPECT_NE(moved, before) << after;
    // The frames would also differ if the decoration were missing from the earlier dump, so that
    // one must have had a frame.
    EXPECT_NE(before, "");
}
