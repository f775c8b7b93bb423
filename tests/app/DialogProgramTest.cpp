// The desktop program queuing dialogs from its script over the first screen:
// the appear and dismiss animations in the dump, the back key, the events in
// the trace, a missing dialog file, and the script's "dismiss". The fixture layouts are reachable as
// "test/..." in a copy of the bundle made of symbolic links.
#include "ProgramSupport.h"
#include "support/BuildPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Makes a private copy of the bundle: cp -rs creates real folders and links each file, so a test
// can add or swap entries without touching the shared bundle. The copy command's result is not
// looked at; if the copy failed, the aspect folder would be missing and create_directory_symlink
// would throw. Call it once per TempDir, because the link it adds must not exist yet.
std::string dialogBundle(const TempDir& dir)
{
    std::string bundle = dir.file("bundle");
    std::string ignored;
    runCommand("cp -rs " + kBundle + " " + bundle, ignored);
    std::filesystem::create_directory_symlink(BuildPaths::fixturesDir() + "/ui/layouts", bundle + "/aspect/1024x768/test");
    return bundle;
}

// Runs the script on the bundle (a new one of symbolic links when none is given).
ProgramRun runDialogScript(const TempDir& dir, const std::string& script, const std::string& bundle = "")
{
    // The script and trace names are fixed, so a second run in the same TempDir would overwrite
    // the first one's script.
    dir.write("s.txt", script);
    // The parentheses keep the conditional whole, since + binds tighter than ?:. A bundle is built
    // only when the caller passed none.
    return runProgram(dir,
                      "--headless --fixed-step 20 --bundle " + (bundle.empty() ? dialogBundle(dir) : bundle) +
                          " --documents " + dir.file("D") +
                          " --trace " + dir.file("t.txt") + " --script " + dir.file("s.txt"));
}

// The lines of the dump's overlay section below the root, and its dialogs line.
struct DialogDump {
    // Stays empty when the dump has no such line.
    std::string dialogs;
    std::vector<std::string> overlay;
};

// Reads the text in one pass. Once "overlay" is seen the flag stays set to the end, so the result
// relies on no later section having lines indented by exactly four spaces. Deeper lines, the
// widgets inside a dialog, are skipped, which makes overlay.size() the number of dialogs standing
// there.
DialogDump readDump(const std::string& text)
{
    DialogDump dump;
    bool inOverlay = false;
    for (const std::string& line : lines(text)) {
        // rfind with position 0 can match only at the start of the line, so it serves as a prefix
        // test.
        if (line.rfind("dialogs ", 0) == 0)
            dump.dialogs = line;
        else if (line == "overlay")
            inOverlay = true;
        else if (inOverlay && line.rfind("    ", 0) == 0 && line[4] != ' ')
            dump.overlay.push_back(line.substr(4));
    }
    return dump;
}

// The dialogs' show and hide events of a trace, in order.
std::vector<std::string> dialogEvents(const std::string& trace)
{
    std::vector<std::string> events;
    // Whole lines are kept, so the comparisons in the tests also fail if an event gains an
    // argument.
    for (const std::string& line : lines(trace))
        if (line.rfind("event e_dialog_", 0) == 0)
            events.push_back(line);
    return events;
}

TEST(DialogProgram, DialogsQueueOverTheFirstScreenAndTheBackKeyDismissesThem)
{
    TempDir dir;
    // The first dump falls inside the appear animation and the second after it; each later dump
    // follows one press of the back key. Changing a wait moves the moment a dump describes, and
    // with it the expected frame.
    ProgramRun run = runDialogScript(dir, "wait 12\n"
                                          "dialog dialogs/info_dialog.xml\n"
                                          "dialog test/dlg_b.xml\n"
                                          "wait 7\n"
                                          "dump " + dir.file("d1.txt") + "\n"
                                          "wait 6\n"
                                          "dump " + dir.file("d2.txt") + "\n"
                                          "key back\n"
                                          "wait 10\n"
                                          "dump " + dir.file("d3.txt") + "\n"
                                          "key back\n"
                                          "wait 3\n"
                                          "dump " + dir.file("d4.txt") + "\n"
                                          "quit\n");
    // Stops here on failure, since the dumps read below may not have been written.
    ASSERT_EQ(run.code, 0) << run.err;

    // 100 ms into the appear animation: from the bottom edge (768) towards 234.
    DialogDump first = readDump(TempDir::read(dir.file("d1.txt")));
    EXPECT_EQ(dumpField(first.dialogs, "state"), "3") << first.dialogs;
    EXPECT_EQ(dumpField(first.dialogs, "current"), "info");
    // The queue count leaves out the dialog on show: info is current, so only b is counted.
    EXPECT_EQ(dumpField(first.dialogs, "queued"), "1");
    // An assertion rather than an expectation, because overlay[0] is read next.
    ASSERT_EQ(first.overlay.size(), 1u) << TempDir::read(dir.file("d1.txt"));
    EXPECT_EQ(first.overlay[0].rfind("Dialog name=\"info\"", 0), 0u) << first.overlay[0];
    std::string frame = dumpField(first.overlay[0], "frame");
    // Takes y out of "x,y,w,h": the text after the first comma is parsed and stof stops at the
    // next one, so "312,234,400,300" would give 234. The way from 768 to 234 is 534, and 768 - 534
    // * 0.7071 = 390.405, where 0.7071 is the sine of 45 degrees. That fits a sine ease-out at its
    // halfway point; even motion would be at 501.
    EXPECT_NEAR(std::stof(frame.substr(frame.find(',') + 1)), 390.405f, 0.01f) << frame;
    EXPECT_EQ(dumpField(first.overlay[0], "animating"), "1");

    // Its text comes from the string tables.
    std::string secondText = TempDir::read(dir.file("d2.txt"));
    size_t label = secondText.find("Label name=\"text\"");
    ASSERT_NE(label, std::string::npos) << secondText;
    // Cuts out the label's own line, so that the checks below cannot match the text of another
    // widget.
    std::string labelLine = secondText.substr(label, secondText.find('\n', label) - label);
    EXPECT_EQ(labelLine.find("INFO_DIALOG_TEXT"), std::string::npos) << labelLine;
    EXPECT_EQ(labelLine.find(" text=\"\""), std::string::npos) << labelLine;
    // Needed besides the two checks above, which would also pass if the line had no text attribute
    // at all.
    EXPECT_NE(labelLine.find(" text=\""), std::string::npos) << labelLine;

    DialogDump second = readDump(secondText);
    EXPECT_EQ(dumpField(second.dialogs, "state"), "0");
    ASSERT_EQ(second.overlay.size(), 1u);
    // Centred on the 1024x768 screen: (1024 - 400) / 2 = 312 and (768 - 300) / 2 = 234.
    EXPECT_EQ(dumpField(second.overlay[0], "frame"), "312,234,400,300");
    EXPECT_EQ(dumpField(second.overlay[0], "animating"), "0");

    DialogDump third = readDump(TempDir::read(dir.file("d3.txt")));
    // The first back key took down info only, and b moved up from the queue by itself.
    EXPECT_EQ(dumpField(third.dialogs, "current"), "b");
    EXPECT_EQ(dumpField(third.dialogs, "queued"), "0");
    ASSERT_EQ(third.overlay.size(), 1u);
    EXPECT_EQ(third.overlay[0].rfind("Dialog name=\"b\"", 0), 0u) << third.overlay[0];

    DialogDump fourth = readDump(TempDir::read(dir.file("d4.txt")));
    EXPECT_TRUE(fourth.overlay.empty());
    EXPECT_EQ(dumpField(fourth.dialogs, "current"), "-");

    const std::vector<std::string> events = dialogEvents(TempDir::read(dir.file("t.txt")));
    // The second show comes before the first hide: the next dialog's show is traced before the
    // hide of the one it follows.
    EXPECT_EQ(events, (std::vector<std::string>{"event e_dialog_show", "event e_dialog_show", "event e_dialog_hide",
                                                "event e_dialog_hide"}));
}

// "dismiss" takes down the host's view (the game network's) and every dialog,
// the shown one and the queued one, at once; "memory warning" lets go of the screens nobody shows.
TEST(DialogProgram, DismissTakesDownWhatStandsOverTheScreenAndAMemoryWarningTheScreensNotShown)
{
    TempDir dir;
    // Going to Options and then back to MainMenu leaves Options loaded but unused, which gives the
    // memory warning something to drop. The game network's view is opened while one dialog is
    // shown and another waits, so a single "dismiss" has all three to clear.
    ProgramRun run = runDialogScript(dir, "wait 12\n"
                                          "cmd - layout Options\n"
                                          "wait 5\n"
                                          "cmd - layout MainMenu\n"
                                          "wait 5\n"
                                          "dialog dialogs/info_dialog.xml\n"
                                          "dialog test/dlg_b.xml\n"
                                          "event event_gamecenter_open\n"
                                          "wait 20\n"
                                          "dump " + dir.file("d1.txt") + "\n"
                                          "dismiss\n"
                                          "memory warning\n"
                                          "wait 2\n"
                                          "dump " + dir.file("d2.txt") + "\n"
                                          "quit\n");
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string before = TempDir::read(dir.file("d1.txt"));
    EXPECT_EQ(dumpField(readDump(before).dialogs, "current"), "info") << before;
    EXPECT_EQ(dumpField(readDump(before).dialogs, "queued"), "1") << before;
    EXPECT_NE(before.find("host items=1\n  gamenetwork view=achievements"), std::string::npos) << before;
    // Options must still be loaded here, or its absence from the second dump would prove nothing
    // about the memory warning.
    EXPECT_NE(before.find("\n  Options uses=0 "), std::string::npos) << before;

    const std::string after = TempDir::read(dir.file("d2.txt"));
    const DialogDump dump = readDump(after);
    EXPECT_EQ(dumpField(dump.dialogs, "current"), "-") << after;
    EXPECT_EQ(dumpField(dump.dialogs, "queued"), "0") << after;
    EXPECT_TRUE(dump.overlay.empty()) << after;
    EXPECT_NE(after.find("host items=0\n"), std::string::npos) << after;
    EXPECT_EQ(after.find("\n  Options uses="), std::string::npos) << after;
    // The screen in use must survive the memory warning.
    EXPECT_NE(after.find("\n  MainMenu uses=1 "), std::string::npos) << after;
    // Each dialog's delegate heard it close.
    const std::vector<std::string> events = dialogEvents(TempDir::read(dir.file("t.txt")));
    // Only info was ever shown, hence one show; b was still queued when it was dismissed, yet it
    // is hidden too.
    EXPECT_EQ(events, (std::vector<std::string>{"event e_dialog_show", "event e_dialog_hide", "event e_dialog_hide"}));
}

TEST(DialogProgram, AMissingDialogFileIsReportedOnceAndTheNextOneShows)
{
    TempDir dir;
    ProgramRun run = runDialogScript(dir, "wait 12\n"
                                          "dialog test/missing.xml\n"
                                          "dialog dialogs/info_dialog.xml\n"
                                          "wait 20\n"
                                          "dump " + dir.file("d.txt") + "\n"
                                          "quit\n");
    ASSERT_EQ(run.code, 0) << run.err;
    // Both streams are joined, so the test does not depend on which one carries the message.
    std::string log = run.out + run.err;
    const std::string message = "file: test/missing.xml is empty or there is no such file";
    size_t at = log.find(message);
    EXPECT_NE(at, std::string::npos) << log;
    // Searching again from one past the first match proves that there is no second report.
    EXPECT_EQ(log.find(message, at + 1), std::string::npos) << log;
    DialogDump dump = readDump(TempDir::read(dir.file("d.txt")));
    ASSERT_EQ(dump.overlay.size(), 1u) << TempDir::read(dir.file("d.txt"));
    EXPECT_EQ(dumpField(dump.overlay[0], "frame"), "312,234,400,300");
    // The missing file does not hold up the queue: the dialog asked for after it becomes the
    // current one.
    EXPECT_EQ(dumpField(dump.dialogs, "current"), "info");
}

} // namespace

// A widget shown on the condition "$device.isLootsieConnected == true" shows
// while the rewards platform's client is active (the sample's key starts it)
// and stays hidden in a bundle without the key.
TEST(DialogProgram, TheRewardsPlatformsConditionHoldsWhileItsClientIsActive)
{
    for (const bool withKey : {true, false}) {
        // A new folder for each round, as dialogBundle cannot build twice in the same one.
        TempDir dir;
        const std::string bundle = dialogBundle(dir);
        if (!withKey) {
            std::string plist = TempDir::read(kBundle + "/Info.plist");
            const size_t key = plist.find("\t<key>LootsieKey</key>");
            ASSERT_NE(key, std::string::npos);
            // Removes the key and its value: from the tab before the key through the next
            // "</string>", whose 9 characters and the newline after it make the 10.
            plist.erase(key, plist.find("</string>", key) + 10 - key);
            // The plist in the copy is a link to the real one. It has to go first, or the write
            // below would follow it and change the shared bundle.
            std::filesystem::remove(bundle + "/Info.plist");
            dir.write("bundle/Info.plist", plist);
        }
        ProgramRun run =
            runDialogScript(dir, "wait 12\ndialog test/dlg_rewards.xml\nwait 20\ndump " + dir.file("d.txt") + "\nquit\n",
                            bundle);
        ASSERT_EQ(run.code, 0) << run.err;
        const std::string dump = TempDir::read(dir.file("d.txt"));
        EXPECT_EQ(dumpField(readDump(dump).dialogs, "current"), "rewards") << dump;
        // Without the key the widget must still be in the dump with visible=0, so hidden is told
        // apart from absent.
        EXPECT_EQ(dumpField(widgetLine(dump, "rewards_connected"), "visible"), withKey ? "1" : "0") << dump;
    }
}

// A box on the condition "$device.currGameIsOver": while the current package
// is being played its "false" widget shows; once the last element finishes
// it (still the current package) the "true" one does.
TEST(DialogProgram, TheFinishedPackagesConditionHoldsOnceItIsFinished)
{
    TempDir dir;
    // Works on the documents folder that the run below is given, so it has to come before the run.
    quietBonuses(dir.file("D"));
    // The same dialog is opened twice, once after a single reaction and once after the last. The
    // reactions' order matters, as Life Earth is the one that completes the package. The second
    // "dismiss" clears whatever stands over the screen by then, so that the dialog is the current
    // one in b.txt.
    ProgramRun run = runDialogScript(dir, "wait 12\n"
                                          "react main_game_1 Water Water\n"
                                          "dialog test/dlg_game_over.xml\n"
                                          "wait 20\n"
                                          "dump " + dir.file("a.txt") + "\n"
                                          "dismiss\n"
                                          "wait 5\n"
                                          "react main_game_1 Fire Air\n"
                                          "react main_game_1 Sea Energy\n"
                                          "react main_game_1 Life Earth\n"
                                          "wait 3\n"
                                          "dismiss\n"
                                          "dialog test/dlg_game_over.xml\n"
                                          "wait 20\n"
                                          "dump " + dir.file("b.txt") + "\n"
                                          "quit\n");
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string trace = TempDir::read(dir.file("t.txt"));
    // Without this event the second dump would not describe a finished package, so the test stops
    // here.
    ASSERT_NE(traceLine(trace, "event event_game_complete main_game_1"), std::string::npos) << trace;
    struct Case {
        const char* dump;
        const char* shown;
        const char* hidden;
    };
    // The two cases mirror each other, and both widgets are checked in each, so a box that shows
    // both or neither fails.
    for (const Case& c : {Case{"a.txt", "game_over_false", "game_over_true"},
                          Case{"b.txt", "game_over_true", "game_over_false"}}) {
        const std::string dump = TempDir::read(dir.file(c.dump));
        EXPECT_EQ(dumpField(readDump(dump).dialogs, "current"), "game_over") << c.dump << "\n" << dump;
        EXPECT_EQ(dumpField(widgetLine(dump, c.shown), "visible"), "1") << c.dump << "\n" << dump;
        EXPECT_EQ(dumpField(widgetLine(dump, c.hidden), "visible"), "0") << c.dump << "\n" << dump;
    }
}
