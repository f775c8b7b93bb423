// End to end over the sample bundle with the local rewarded video: the main
// menu's chest button, the chest box, the one-second video and the prize; the
// next offer window a day later; and the light box of the light edition
// buying light for mana.
#include "ProgramSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Plays scripted headless runs whose environment makes the rewarded video answer ok, and compares
// screen dumps from before and after a tap with the trace and the saved configuration. The chest
// test makes one full run and then starts copies of its folder at two later times, so neither
// start affects the other. The light test needs two runs: the first only finds where the buy
// button stands, and the second taps there from a fresh folder with the same settings.
constexpr const char* kVideoOk = "ZEMBLE_ORIN_REWARDED_VIDEO=ok";

// Gives an empty string when the dump has no such widget; callers check for that before putting
// the place into a tap command.
std::string centreOf(const std::string& dump, const std::string& name)
{
    float x = 0, y = 0;
    if (!dumpCentre(dump, name, x, y))
        return "";
    return at(Point{x, y});
}

class ChestAndLightProgramTest : public ::testing::Test {
protected:
    // The quit is appended here, so a script must end with a line break and must not quit by
    // itself.
    ProgramRun run(const std::string& docs, const std::string& script, const std::string& extra = "")
    {
        dir.write(docs + "/s.txt", script + "quit\n");
        return runProgram(dir,
                          "--headless --fixed-step 20 --documents " + dir.file(docs) + " --trace " +
                              dir.file(docs + "/t.txt") + " --script " + dir.file(docs + "/s.txt") + " " + extra,
                          kVideoOk);
    }
    std::string file(const std::string& docs, const std::string& name)
    {
        return TempDir::read(dir.file(docs + "/" + name));
    }

    TempDir dir;
};

} // namespace

TEST_F(ChestAndLightProgramTest, TheChestOpensAfterTheVideoAndComesBackADayLater)
{
    // The menu's chest and the chest box's continue button stand where their
    // layouts put them (checked against the dumps).
    const Point chest = layoutCentre("1024x768", "main_menu.xml", "chest");
    const Point cont = layoutCentre("1024x768", "message_box/message_box_chest.xml", "continue");
    // The last wait is the long one: the video has to play to its end and the prize box has to
    // open before the final dump.
    ProgramRun full = run("D",
                          "wait 12\ndump " + dir.file("D/a.txt") + "\ntap " + at(chest) + "\nwait 15\ndump " +
                              dir.file("D/box.txt") + "\ntap " + at(cont) + "\nwait 90\ndump " + dir.file("D/b.txt") +
                              "\n",
                          "--clock-start 1700000000");
    ASSERT_EQ(full.code, 0) << full.err;
    EXPECT_TRUE(dumpCentreIs(file("D", "a.txt"), "chest", chest)) << file("D", "a.txt");
    EXPECT_TRUE(dumpCentreIs(file("D", "box.txt"), "continue", cont)) << file("D", "box.txt");
    const std::string a = file("D", "a.txt");
    const std::string b = file("D", "b.txt");
    EXPECT_EQ(dumpField(widgetLine(a, "chest"), "visible"), "1") << a;
    EXPECT_EQ(dumpText(widgetLine(a, "timer_text")), "5m 0s") << widgetLine(a, "timer_text");
    const std::string trace = file("D", "t.txt");
    // An empty answer means all four were found in this order; the prize's event has to come after
    // the video's ok, not merely after the click.
    EXPECT_EQ(missingInOrder(trace, {"event chest_show", "event event_ad_chest_clicked",
                                     "ad video chest_bonus_for_ad ok",
                                     "event event_ad_chest_result_ok chest_bonus_for_ad"}),
              "")
        << trace;
    EXPECT_NE(b.find("dialogs state=0 current=chest_success_box"), std::string::npos) << b;
    EXPECT_EQ(dumpText(widgetLine(b, "amount")), "100");
    // The gain is measured between two dumps of the same run, so the test does not depend on how
    // much mana a new game starts with.
    EXPECT_EQ(goodAmount(b, "mana"), goodAmount(a, "mana") + 100);
    const std::string config = file("D", "config.txt");
    EXPECT_EQ(configValue(config, "chest_first_time_open"), "0");
    // The saved time of showing, rather than the clock's start, is the base for the later starts,
    // since the button appears some time into the run.
    const long long shown = std::atoll(configValue(config, "chest_last_time_shown").c_str());
    EXPECT_GE(shown, 1700000000);

    // A day and a second after the last showing the button comes again; an
    // hour after it does not.
    const struct {
        const char* docs;
        // Seconds from the last showing to the start of the new run.
        long long after;
        const char* visible;
    } later[] = {{"E", 86401, "1"}, {"F", 3600, "0"}};
    for (const auto& c : later) {
        std::string ignored;
        // The target folder must not exist yet, or cp would put D inside it instead of making a
        // copy of it. The copied trace is removed so that D's events do not stand among those of
        // the new run.
        runCommand("cp -r " + dir.file("D") + " " + dir.file(c.docs) + " && rm -f " + dir.file(std::string(c.docs) + "/t.txt"),
                   ignored);
        ProgramRun again = run(c.docs, "wait 12\ndump " + dir.file(std::string(c.docs) + "/a.txt") + "\n",
                               "--clock-start " + std::to_string(shown + c.after));
        ASSERT_EQ(again.code, 0) << again.err;
        EXPECT_EQ(dumpField(widgetLine(file(c.docs, "a.txt"), "chest"), "visible"), c.visible) << c.after;
    }
}

TEST_F(ChestAndLightProgramTest, TheLightBoxSellsLightForMana)
{
    const std::string bundle = f2pBundle(dir);
    ASSERT_FALSE(bundle.empty());
    // The setting counts ten for each light shown: 30 appears as 3/10 in the box.
    dir.write("G/config.txt", "initgame_params_light_power 30\ninitgame_params_mana 1000\n");
    ProgramRun look = run("G", "wait 12\ncmd - msg_box no_enough_light\nwait 15\ndump " + dir.file("G/a.txt") + "\n",
                          "--bundle " + bundle);
    ASSERT_EQ(look.code, 0) << look.err;
    const std::string a = file("G", "a.txt");
    EXPECT_EQ(dumpText(widgetLine(a, "title")).empty(), false);
    // Looked up under pentagram_box, because the name title alone does not tell the light counter
    // from the box's own heading.
    EXPECT_EQ(dumpText(childWidgetLine(a, "pentagram_box", "title")), "3/10") << a;
    EXPECT_EQ(dumpText(widgetLine(a, "button_2_text")), "200");
    // The button's place comes from this dump, as a script is fixed before its run starts and
    // cannot look it up.
    const std::string buy = centreOf(a, "button_2");
    ASSERT_FALSE(buy.empty());

    // The same amounts as in G, so that the box opens in the same state and the button stands
    // where G's dump showed it.
    dir.write("H/config.txt", "initgame_params_light_power 30\ninitgame_params_mana 1000\n");
    ProgramRun bought = run("H",
                            "wait 12\ncmd - msg_box no_enough_light\nwait 15\ndump " + dir.file("H/a.txt") +
                                "\ntap " + buy + "\nwait 15\ndump " + dir.file("H/b.txt") + "\n",
                            "--bundle " + bundle);
    ASSERT_EQ(bought.code, 0) << bought.err;
    const std::string b = file("H", "b.txt");
    // The mana before the purchase is read from H's own dump, and the difference must be the 200
    // shown on the button.
    EXPECT_EQ(goodAmount(b, "mana"), goodAmount(file("H", "a.txt"), "mana") - 200);
    // The purchase adds 40 to the 30 set above, which is four lights at ten each.
    EXPECT_EQ(configValue(file("H", "config.txt"), "initgame_params_light_power"), "70");
    // Buying also closes the box and leaves no other dialog waiting.
    EXPECT_NE(b.find("dialogs state=0 current=- queued=0"), std::string::npos) << b;
    EXPECT_EQ(missingInOrder(file("H", "t.txt"),
                             {"event event_messagebox_pentagram_open open", "event event_messagebox_pentagram_open button_2"}),
              "");
}
