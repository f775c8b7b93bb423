// The desktop program through the settings screens and the package menus:
// the language changed on the tablet's options screen, the kids-safe code set
// on the pin-code screen, the quests menu in the play menu's right area, and
// the credits show with its feedback link; the options' tabs and panes, and
// the progress pane's reset rows.
#include "ProgramSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Places of the sample's tablet screens (design units).
const char* const kOptionsButton = "512 396";
// These places are pasted straight after "tap " in a script, so each string must stay an x and a y
// with one space between. They fit the tablet layout only; the tests that also run on the phone
// take their places from the layout files.
const char* const kLanguageTab = "752 176";
const char* const kLanguageRu = "512 294";
const char* const kBoxLeft = "416 492";
const char* const kKidsOff = "532 402";
// The keys are tapped in this order, and together they enter the code that the test later looks
// for as "1234". Another order or another key needs that search changed too, or it would pass
// without checking anything.
const char* const kDigits[] = {"448 268", "512 268", "576 268", "640 268"};
const char* const kQuestsItem = "192 288";
const char* const kCreditsButton = "512 468";
const char* const kFeedback = "824 528";

// Runs on the same TempDir share s.txt, t.txt and, unless another name is given, the documents
// folder "D". A second call therefore acts as a restart on the state the first one saved, and the
// first run's trace has to be read before it. No profile is passed, so the places above depend on
// the program starting as a tablet by default.
ProgramRun runScript(const TempDir& dir, const std::string& script, const std::string& documents = "D")
{
    dir.write("s.txt", script);
    return runProgram(dir, "--headless --fixed-step 20 --documents " + dir.file(documents) + " --trace " +
                               dir.file("t.txt") + " --script " + dir.file("s.txt"));
}

TEST(SettingsScreensProgram, TheTabletChangesTheLanguageFromTheOptions)
{
    TempDir dir;
    // The first dump is taken while the question is still open, and the second after its left
    // button has confirmed the change. Tapping the language alone must only ask.
    ProgramRun run = runScript(dir, std::string("wait 12\nscreenshot ") + dir.file("en.png") + "\ntap " +
                                        kOptionsButton + "\nwait 40\ntap " + kLanguageTab + "\nwait 40\ntap " +
                                        kLanguageRu + "\nwait 20\ndump " + dir.file("a.txt") + "\ntap " + kBoxLeft +
                                        "\nwait 90\ndump " + dir.file("b.txt") + "\nquit\n");
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string a = TempDir::read(dir.file("a.txt"));
    EXPECT_NE(widgetLine(a, "message").find("text=\"Change the language of the game?\""), std::string::npos) << a;
    const std::string trace = TempDir::read(dir.file("t.txt"));
    // The documents folder is new, so the setting starts at AUTO and not at a named language.
    EXPECT_NE(traceLine(trace, "event event_change_language AUTO->RU"), std::string::npos) << trace;
    const std::string b = TempDir::read(dir.file("b.txt"));
    // Confirming leaves the options: the program is back on the main menu, with its title already
    // in Russian.
    EXPECT_NE(b.find("current=MainMenu"), std::string::npos) << b;
    EXPECT_NE(b.find("text=\"Зембле Орин\""), std::string::npos) << b;

    // The next start is in Russian.
    ProgramRun again = runScript(dir, std::string("wait 12\ndump ") + dir.file("c.txt") + "\nquit\n");
    ASSERT_EQ(again.code, 0) << again.err;
    // The second script picks no language, so the Russian title can only come from what the first
    // run stored in "D".
    EXPECT_NE(TempDir::read(dir.file("c.txt")).find("text=\"Зембле Орин\""), std::string::npos);
}

TEST(SettingsScreensProgram, TheSameCodeTwiceSwitchesKidsSafeOnWithoutShowingIt)
{
    TempDir dir;
    std::string digits;
    // The code is entered twice, eight taps in all: four digits and a wait of 10 before the
    // repeat, then four digits and a wait of 40 so that the options are back before the dump.
    for (int round = 0; round < 2; ++round) {
        for (const char* digit : kDigits)
            digits += std::string("tap ") + digit + "\nwait 2\n";
        digits += round == 0 ? "wait 10\n" : "wait 40\n";
    }
    ProgramRun run = runScript(dir, std::string("wait 12\ntap ") + kOptionsButton + "\nwait 40\ntap " + kKidsOff +
                                        "\nwait 40\n" + digits + "dump " + dir.file("a.txt") + "\nquit\n");
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string trace = TempDir::read(dir.file("t.txt"));
    // The search starts at the pin-code screen because the walk had already opened the options on
    // its way there. Each later search goes on from the last hit, so the toggle, the sound and the
    // return must come in that order.
    size_t at = traceLine(trace, "layout PinCode");
    for (const char* line : {"event event_kids_safe_toggle 1", "sound children_mode_on", "layout Options"}) {
        at = traceLine(trace, line, at);
        EXPECT_NE(at, std::string::npos) << line << "\n" << trace;
    }
    const std::string config = TempDir::read(dir.file("D/config.txt"));
    EXPECT_EQ(configValue(config, "options_kids_safe"), "1");
    EXPECT_EQ(dumpField(widgetLine(TempDir::read(dir.file("a.txt")), "kids_on"), "visible"), "1");
    // The entered code must not turn up in the trace or in either output stream, as digits typed
    // on this screen are private.
    for (const std::string& text : {trace, run.out, run.err})
        EXPECT_EQ(text.find("1234"), std::string::npos);
}

TEST(SettingsScreensProgram, TheQuestsMenuShowsInThePlayMenusRightArea)
{
    TempDir dir;
    // The command opens the play menu directly, so this test doesn't depend on where the main menu
    // puts its button.
    ProgramRun run = runScript(dir, std::string("wait 12\ncmd - layout PlayMenu\nwait 40\ntap ") + kQuestsItem +
                                        "\nwait 40\ndump " + dir.file("a.txt") + "\nquit\n");
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string a = TempDir::read(dir.file("a.txt"));
    // The quests menu is not a screen of its own here: PlayMenu stays in place and names it as its
    // sub-screen, while the matching item on the list is marked as selected.
    EXPECT_EQ(dumpField(widgetLine(a, "PlayMenu"), "sub"), "QuestsMenu") << a;
    EXPECT_EQ(dumpField(widgetLine(a, "item_QuestsMenu"), "state"), "selected") << a;
}

TEST(SettingsScreensProgram, TheCreditsShowAlternatesAndTheFeedbackOpensTheSupportPage)
{
    TempDir dir;
    // The two dumps catch the two pages of the show: the first after a wait of 30, the second
    // after 250 more without any tap, so the page must turn by itself. The feedback link is tapped
    // after the second dump.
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
    // The text is matched without its closing quote, so more may follow the name in the same
    // widget.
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
        // Each profile gets its own folder, so nothing the tablet run saves can reach the phone
        // run.
        TempDir dir;
        const std::string aspect = aspectOf(profile);
        const std::string options = at(layoutCentre(aspect, "main_menu.xml", "options"));
        // The same place opens the options twice, with the back key between the visits. The first
        // dump is taken on the "about" tab, the second after the return.
        dir.write("s.txt", "wait 12\ntap " + options + "\nwait 40\ntap " +
                               at(layoutCentre(aspect, "options.xml", "tab_about")) + "\nwait 40\ndump " +
                               dir.file("a.txt") + "\nkey back\nwait 40\ntap " + options + "\nwait 40\ndump " +
                               dir.file("b.txt") + "\nquit\n");
        ProgramRun run = runProgram(dir, std::string("--headless --fixed-step 20 --profile ") + profile +
                                             " --documents " + dir.file("D") + " --script " + dir.file("s.txt"));
        ASSERT_EQ(run.code, 0) << run.err;
        const std::string a = TempDir::read(dir.file("a.txt"));
        // This proves that the tap on the other tab worked. If it had missed, the options would
        // have stayed on "general" and the checks below would pass for nothing.
        EXPECT_EQ(dumpField(widgetLine(a, "options_panes"), "pane"), "about") << a;
        const std::string b = TempDir::read(dir.file("b.txt"));
        EXPECT_NE(b.find("current=Options"), std::string::npos) << b;
        EXPECT_EQ(dumpField(widgetLine(b, "tab_general"), "state"), "selected") << b;
        EXPECT_EQ(dumpField(widgetLine(b, "options_panes"), "pane"), "general") << b;
    }
}

// The progress pane of the options offers a reset only for a package the
// player has: a new player's quest row is hidden, also once the rows' reset
// buttons are shown, and a tap where its button would be does nothing. Once
// the quest is bought (its price taken once) its row shows; its reset asks
// first, then resets the quest and starts it again: its progress is gone, it
// stays unlocked, and no mana moves.
TEST(SettingsScreensProgram, TheProgressRowsResetOnlyAPackageThePlayerHasAndAskFirst)
{
    for (const char* profile : {"tablet", "phone"}) {
        SCOPED_TRACE(profile);
        TempDir dir;
        const std::string aspect = aspectOf(profile);
        const std::string documents = dir.file("D");
        dir.write("D/config.txt", "showed_intro 1\n");
        // With the daily bonus out of the way, a dialog in a dump or a change in mana can only
        // come from the quest's own steps.
        quietBonuses(documents);
        // Gives a whole tap line with its line break, so the steps below can be joined without
        // separators. It reads the layout of the current profile.
        auto place = [&](const std::string& file, const std::string& name) {
            return "tap " + at(layoutCentre(aspect, file, name)) + "\n";
        };
        // The quest's reset button (its caption fills it).
        const std::string questReset = place("options.xml", "quest_1_reset_text");
        const std::string yes = place("message_box/message_box.xml", "left");
        // These steps begin with a tap on the main menu, so the script must be on that screen each
        // time it uses them.
        const std::string progress = place("main_menu.xml", "options") + "wait 40\n" +
                                     place("options.xml", "tab_progress") + "wait 40\n";
        const std::string edit = place("options.xml", "reset_toggle") + "wait 30\n";
        // The order matters: tap the hidden button first, return to the main menu, buy the quest,
        // and make one reaction so that there is progress to lose. Only then is the reset asked
        // for and confirmed, with a dump at each stage.
        const std::string script =
            "wait 12\n" + progress + edit + "dump " + dir.file("fresh.txt") + "\n" + questReset + "wait 30\ndump " +
            dir.file("tapped.txt") + "\ncmd - layout MainMenu\nwait 40\n" + place("main_menu.xml", "quest_1") +
            "wait 30\n" + yes + "wait 30\nreact quest_1 Water Water\nwait 5\n" + progress + "dump " +
            dir.file("bought.txt") + "\n" + edit + questReset + "wait 30\ndump " + dir.file("asked.txt") + "\n" + yes +
            "wait 60\ndump " + dir.file("reset.txt") + "\nquit\n";
        dir.write("s.txt", script);
        ProgramRun run = runProgram(dir, std::string("--headless --fixed-step 20 --profile ") + profile +
                                             " --documents " + documents + " --trace " + dir.file("t.txt") +
                                             " --script " + dir.file("s.txt"));
        ASSERT_EQ(run.code, 0) << run.err;

        const std::string fresh = TempDir::read(dir.file("fresh.txt"));
        // The later amounts are compared with this one, so the test doesn't fix the starting sum.
        // If it were 500, both later dumps would have to show 210.
        const long long mana = goodAmount(fresh, "mana");
        // The puzzle's row is the control: its visible reset button shows that the toggle worked,
        // so the quest's row is hidden because the quest is locked.
        EXPECT_EQ(dumpField(childWidgetLine(fresh, "puzzle_1", "unloced_reset"), "visible"), "1") << fresh;
        EXPECT_EQ(dumpField(childWidgetLine(fresh, "puzzle_1", "reset"), "visible"), "1") << fresh;
        EXPECT_EQ(dumpField(widgetLine(fresh, "quest_1"), "unlocked"), "0") << fresh;
        EXPECT_EQ(dumpField(childWidgetLine(fresh, "quest_1", "unloced_reset"), "visible"), "0") << fresh;
        const std::string tapped = TempDir::read(dir.file("tapped.txt"));
        EXPECT_NE(tapped.find("dialogs state=0 current=- "), std::string::npos) << tapped;
        EXPECT_EQ(dumpField(widgetLine(tapped, "quest_1"), "unlocked"), "0") << tapped;

        const std::string bought = TempDir::read(dir.file("bought.txt"));
        EXPECT_EQ(dumpField(widgetLine(bought, "quest_1"), "unlocked"), "1") << bought;
        EXPECT_EQ(dumpField(childWidgetLine(bought, "quest_1", "unloced_reset"), "visible"), "1") << bought;
        EXPECT_EQ(goodAmount(bought, "mana"), mana - 290) << bought;
        const std::string asked = TempDir::read(dir.file("asked.txt"));
        EXPECT_NE(widgetLine(asked, "message").find("text=\"Start these discoveries again from the beginning?\""),
                  std::string::npos)
            << asked;
        const std::string reset = TempDir::read(dir.file("reset.txt"));
        // The confirmed reset starts the quest again, so the options are no longer the current
        // screen. The space after the name keeps longer screen names from matching.
        EXPECT_EQ(reset.find("current=Options "), std::string::npos) << reset;
        EXPECT_EQ(goodAmount(reset, "mana"), mana - 290) << reset;
        const std::string save = TempDir::read(documents + "/quest_1_save.xml");
        // Sea was made by the reaction before the reset, so its absence from the save shows that
        // the progress is gone, while the unlocked flag beside it must survive.
        EXPECT_EQ(save.find("name=\"Sea\""), std::string::npos) << save;
        EXPECT_NE(save.find("<Unlocked value=\"1\""), std::string::npos) << save;

        const std::string trace = TempDir::read(dir.file("t.txt"));
        EXPECT_EQ(missingInOrder(trace, {"event mana_subtracted 290", "event e_game_unlocked quest_1",
                                         "react quest_1 Water Water made Sea", "command - reset_episode quest_1",
                                         "event event_game_reset quest_1", "event event_quest_open quest_1"}),
                  "")
            << trace;
        // The ordered check above accepts extra lines, so the exact counts are needed to catch a
        // second unlock or a second charge of 290 caused by the reset.
        const std::vector<std::string> all = lines(trace);
        EXPECT_EQ(std::count(all.begin(), all.end(), "event e_game_unlocked quest_1"), 1) << trace;
        EXPECT_EQ(std::count(all.begin(), all.end(), "event mana_subtracted 290"), 1) << trace;
    }
}

} // namespace
