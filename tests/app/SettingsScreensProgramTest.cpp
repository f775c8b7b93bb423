// The desktop program through the settings screens and the package menus:
// the language changed on the tablet's options screen, the kids-safe code set
// on the pin-code screen, the quests menu in the play menu's right area, and
// the credits show with its feedback link; the options' tabs and panes.
#include "ProgramSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Places of the sample's tablet screens (design units).
const char* const kOptionsButton = "512 396";
const char* const kLanguageTab = "752 176";
const char* const kLanguageRu = "512 294";
const char* const kBoxLeft = "416 492";
const char* const kKidsOff = "532 402";
const char* const kDigits[] = {"448 268", "512 268", "576 268", "640 268"};
const char* const kQuestsItem = "192 288";
const char* const kCreditsButton = "512 468";
const char* const kFeedback = "824 528";

ProgramRun runScript(const TempDir& dir, const std::string& script, const std::string& documents = "D")
{
    dir.write("s.txt", script);
    return runProgram(dir, "--headless --fixed-step 20 --documents " + dir.file(documents) + " --trace " +
                               dir.file("t.txt") + " --script " + dir.file("s.txt"));
}

TEST(SettingsScreensProgram, TheTabletChangesTheLanguageFromTheOptions)
{
    TempDir dir;
    ProgramRun run = runScript(dir, std::string("wait 12\nscreenshot ") + dir.file("en.png") + "\ntap " +
                                        kOptionsButton + "\nwait 40\ntap " + kLanguageTab + "\nwait 40\ntap " +
                                        kLanguageRu + "\nwait 20\ndump " + dir.file("a.txt") + "\ntap " + kBoxLeft +
                                        "\nwait 90\ndump " + dir.file("b.txt") + "\nquit\n");
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string a = TempDir::read(dir.file("a.txt"));
    EXPECT_NE(widgetLine(a, "message").find("text=\"Change the language of the game?\""), std::string::npos) << a;
    const std::string trace = TempDir::read(dir.file("t.txt"));
    EXPECT_NE(traceLine(trace, "event event_change_language AUTO->RU"), std::string::npos) << trace;
    const std::string b = TempDir::read(dir.file("b.txt"));
    EXPECT_NE(b.find("current=MainMenu"), std::string::npos) << b;
    EXPECT_NE(b.find("text=\"Зембле Орин\""), std::string::npos) << b;

    // The next start is in Russian.
    ProgramRun again = runScript(dir, std::string("wait 12\ndump ") + dir.file("c.txt") + "\nquit\n");
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_NE(TempDir::read(dir.file("c.txt")).find("text=\"Зембле Орин\""), std::string::npos);
}

TEST(SettingsScreensProgram, TheSameCodeTwiceSwitchesKidsSafeOnWithoutShowingIt)
{
    TempDir dir;
    std::string digits;
    for (int round = 0; round < 2; ++round) {
        for (const char* digit : kDigits)
            digits += std::string("tap ") + digit + "\nwait 2\n";
        digits += round == 0 ? "wait 10\n" : "wait 40\n";
    }
    ProgramRun run = runScript(dir, std::string("wait 12\ntap ") + kOptionsButton + "\nwait 40\ntap " + kKidsOff +
                                        "\nwait 40\n" + digits + "dump " + dir.file("a.txt") + "\nquit\n");
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string trace = TempDir::read(dir.file("t.txt"));
    size_t at = traceLine(trace, "layout PinCode");
    for (const char* line : {"event event_kids_safe_toggle 1", "sound children_mode_on", "layout Options"}) {
        at = traceLine(trace, line, at);
        EXPECT_NE(at, std::string::npos) << line << "\n" << trace;
    }
    const std::string config = TempDir::read(dir.file("D/config.txt"));
    EXPECT_EQ(configValue(config, "options_kids_safe"), "1");
    EXPECT_EQ(dumpField(widgetLine(TempDir::read(dir.file("a.txt")), "kids_on"), "visible"), "1");
    for (const std::string& text : {trace, run.out, run.err})
        EXPECT_EQ(text.find("1234"), std::string::npos);
}

TEST(SettingsScreensProgram, TheQuestsMenuShowsInThePlayMenusRightArea)
{
    TempDir dir;
    ProgramRun run = runScript(dir, std::string("wait 12\ncmd - layout PlayMenu\nwait 40\ntap ") + kQuestsItem +
                                        "\nwait 40\ndump " + dir.file("a.txt") + "\nquit\n");
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string a = TempDir::read(dir.file("a.txt"));
    EXPECT_EQ(dumpField(widgetLine(a, "PlayMenu"), "sub"), "QuestsMenu") << a;
    EXPECT_EQ(dumpField(widgetLine(a, "item_QuestsMenu"), "state"), "selected") << a;
}

TEST(SettingsScreensProgram, TheCreditsShowAlternatesAndTheFeedbackOpensTheSupportPage)
{
    TempDir dir;
    ProgramRun run = runScript(dir, std::string("wait 12\ntap ") + kCreditsButton + "\nwait 30\ndump " +
                                        dir.file("a.txt") + "\nwait 250\ndump " + dir.file("b.txt") + "\ntap " +
                                        kFeedback + "\nwait 2\nquit\n");
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string a = TempDir::read(dir.file("a.txt"));
    EXPECT_EQ(dumpField(widgetLine(a, "Credits"), "item"), "1/2") << a;
    EXPECT_NE(widgetLine(a, "e1").find("ElementImage"), std::string::npos) << a;
    EXPECT_NE(widgetLine(a, "e2").find("ElementImage"), std::string::npos) << a;
    const std::string b = TempDir::read(dir.file("b.txt"));
    EXPECT_EQ(dumpField(widgetLine(b, "Credits"), "item"), "2/2") << b;
    EXPECT_NE(widgetLine(b, "name1").find("text=\"Ada Brook"), std::string::npos) << b;
    const std::string trace = TempDir::read(dir.file("t.txt"));
    EXPECT_NE(traceLine(trace, "sound credits_screen_whoosh"), std::string::npos) << trace;
    EXPECT_NE(traceLine(trace, "device open https://zemble-orin.example/support"), std::string::npos) << trace;
}

// The tab row taps its first tab at each appearance: the options come back on
// "General" with its pane, whichever tab was open when they were left.
TEST(SettingsScreensProgram, TheOptionsComeBackOnTheirFirstTabWithItsPane)
{
    for (const char* profile : {"tablet", "phone"}) {
        SCOPED_TRACE(profile);
        TempDir dir;
        const std::string aspect = aspectOf(profile);
        const std::string options = at(layoutCentre(aspect, "main_menu.xml", "options"));
        dir.write("s.txt", "wait 12\ntap " + options + "\nwait 40\ntap " +
                               at(layoutCentre(aspect, "options.xml", "tab_about")) + "\nwait 40\ndump " +
                               dir.file("a.txt") + "\nkey back\nwait 40\ntap " + options + "\nwait 40\ndump " +
                               dir.file("b.txt") + "\nquit\n");
        ProgramRun run = runProgram(dir, std::string("--headless --fixed-step 20 --profile ") + profile +
                                             " --documents " + dir.file("D") + " --script " + dir.file("s.txt"));
        ASSERT_EQ(run.code, 0) << run.err;
        const std::string a = TempDir::read(dir.file("a.txt"));
        EXPECT_EQ(dumpField(widgetLine(a, "options_panes"), "pane"), "about") << a;
        const std::string b = TempDir::read(dir.file("b.txt"));
        EXPECT_NE(b.find("current=Options"), std::string::npos) << b;
        EXPECT_EQ(dumpField(widgetLine(b, "tab_general"), "state"), "selected") << b;
        EXPECT_EQ(dumpField(widgetLine(b, "options_panes"), "pane"), "general") << b;
    }
}

} // namespace
