// End to end over the sample bundle: the daily box on the first screen, its
// present granting the plan's pack of the day, the next day's box at a later
// start of the clock, the phone's slots; and the clock controls themselves.
#include "ProgramSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Each test starts the program as a separate process, feeds it a script of waits, dumps and taps,
// and checks the files it leaves behind. Nothing is shared in memory: state passes from one run to
// the next only through the documents folder, so the three runs over "D" must keep their order.
// Each later run continues from the configuration and plan saved before it, with its clock start
// reckoned from the saved db_first. Dumps show the screen at one point of the script, while the
// configuration is read after the program has ended.
constexpr long long kSpacing = 72000;

// The "Bonus" ids of the plan file, in order.
std::vector<std::string> planIds(const std::string& plan)
{
    std::vector<std::string> ids;
    size_t at = 0;
    while ((at = plan.find("<Bonus id=\"", at)) != std::string::npos) {
        // The marker with its opening quote is 11 characters long, so this lands on the first
        // character of the id and the next search starts past this marker.
        at += 11;
        ids.push_back(plan.substr(at, plan.find('"', at) - at));
    }
    return ids;
}

// Text that does not start with a number gives 0, so 0 can also mean that the value was absent.
long long number(const std::string& text)
{
    return std::atoll(text.c_str());
}

// The good amounts of a pack from the dump's goods section ("pack NAME ... items=G:A,G:A").
std::vector<std::pair<std::string, long long>> packItems(const std::string& dump, const std::string& pack)
{
    std::vector<std::pair<std::string, long long>> items;
    for (const std::string& line : lines(dump)) {
        // The space after the name keeps a pack from matching a longer name that begins the same
        // way.
        if (line.rfind("  pack " + pack + " ", 0) != 0)
            continue;
        std::string list = line.substr(line.find("items=") + 6);
        size_t start = 0;
        while (start < list.size()) {
            // For "mana:5,gold:2" the first comma is at 6, giving "mana:5" and a new start of 7;
            // then no comma is found, "gold:2" runs to the end, and start becomes the list's size,
            // which ends the loop.
            size_t comma = list.find(',', start);
            std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            size_t colon = item.find(':');
            items.emplace_back(item.substr(0, colon), number(item.substr(colon + 1)));
            start = comma == std::string::npos ? list.size() : comma + 1;
        }
    }
    return items;
}

std::string goodsKey(const std::string& good)
{
    return "initgame_params_" + good;
}

class BonusProgramTest : public ::testing::Test {
protected:
    // The script must hold its own quit, as none is added here. The extra arguments go last on the
    // command line.
    ProgramRun run(const std::string& docs, const std::string& script, const std::string& extra = "")
    {
        dir.write(docs + "/s.txt", script);
        return runProgram(dir, "--headless --fixed-step 100 --documents " + dir.file(docs) + " --trace " +
                                   dir.file(docs + "/t.txt") + " --script " + dir.file(docs + "/s.txt") + " " + extra);
    }
    std::string file(const std::string& docs, const std::string& name) { return TempDir::read(dir.file(docs + "/" + name)); }

    TempDir dir;
};

} // namespace

TEST_F(BonusProgramTest, TheDailyBoxGrantsThePlanDayByDay)
{
    // The box's open and close buttons stand where its layout puts them
    // (checked against the dump).
    const Point openAt = layoutCentre("1024x768", "message_box/message_box_daily_bonus.xml", "open_bonus");
    const Point leftAt = layoutCentre("1024x768", "message_box/message_box_daily_bonus.xml", "left");
    const std::string open = at(openAt);
    const std::string left = at(leftAt);

    // Written once, before the first run only: the later runs need the configuration the program
    // itself saved.
    dir.write("D/config.txt", "social_net_daily_bonus_requirement none\n");
    // The tap positions are fixed before the program starts, and the dump comes before the taps,
    // so it shows the box still unopened.
    ProgramRun first = run("D", "wait 20\ndump " + dir.file("D/a.txt") + "\ntap " + open + "\nwait 20\ntap " + left +
                                    "\nwait 10\nquit\n");
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_TRUE(dumpCentreIs(file("D", "a.txt"), "open_bonus", openAt)) << file("D", "a.txt");
    EXPECT_TRUE(dumpCentreIs(file("D", "a.txt"), "left", leftAt)) << file("D", "a.txt");
    const std::string a = file("D", "a.txt");
    EXPECT_NE(a.find("dialogs state=0 current=daily_bonus_box queued=0"), std::string::npos) << a;
    std::vector<std::string> plan = planIds(file("D", "daily_bonus_plan.xml"));
    // Fatal, because plan[0] and plan[1] are indexed below.
    ASSERT_EQ(plan.size(), 5u);
    EXPECT_NE(traceLine(file("D", "t.txt"), "event event_daily_bonus_receive " + plan[0]), std::string::npos);
    std::string config = file("D", "config.txt");
    // The saved day is the next one to grant, so it reads 2 once day 1 is received.
    EXPECT_EQ(configValue(config, "db_current_day"), "2");
    const long long dbFirst = number(configValue(config, "db_first"));
    // The later clock starts are built on this value, so a missing one has to end the test here.
    ASSERT_GT(dbFirst, 0);
    // 72000 seconds is 20 hours, so a start 86400 seconds after db_first finds the second day due.
    EXPECT_EQ(number(configValue(config, "db_next")), dbFirst + kSpacing);

    // The next day: day 2's box over the main menu, its pack granted.
    const std::string planBefore = file("D", "daily_bonus_plan.xml");
    // The dump is taken before the present is opened, so the amounts in it are those from before
    // day 2's pack.
    ProgramRun second = run("D", "wait 20\ndump " + dir.file("D/c.txt") + "\nwait 1\ntap " + open + "\nwait 20\nquit\n",
                            "--clock-start " + std::to_string(dbFirst + 86400));
    ASSERT_EQ(second.code, 0) << second.err;
    const std::string c = file("D", "c.txt");
    EXPECT_NE(c.find("current=daily_bonus_box"), std::string::npos) << c;
    float arrowX = 0, arrowY = 0, slotX = 0, slotY = 0;
    ASSERT_TRUE(dumpCentre(c, "arrow", arrowX, arrowY));
    ASSERT_TRUE(dumpCentre(c, "day_2", slotX, slotY));
    // Only the horizontal place is compared: the arrow has to point at day 2's column, at whatever
    // height.
    EXPECT_FLOAT_EQ(arrowX, slotX);
    bool dayOneOpen = false;
    std::vector<std::string> all = lines(c);
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].find("name=\"day_1\"") == std::string::npos)
            continue;
        // The lines after day_1 with a deeper indent are its descendants, and the first one at the
        // same or a lesser indent ends them. This keeps an img_open that belongs to another day
        // out of the check.
        for (size_t j = i + 1; j < all.size() && indentOf(all[j]) > indentOf(all[i]); ++j)
            if (all[j].find("name=\"img_open\"") != std::string::npos)
                dayOneOpen = dumpField(all[j], "visible") == "1";
    }
    EXPECT_TRUE(dayOneOpen);
    // The plan must survive a restart unchanged, or the ids read after the first run would not
    // tell what the second one grants.
    EXPECT_EQ(file("D", "daily_bonus_plan.xml"), planBefore);
    const std::string trace = file("D", "t.txt");
    EXPECT_NE(traceLine(trace, "event event_daily_bonus_receive " + plan[1]), std::string::npos) << trace;
    config = file("D", "config.txt");
    // The amount in the dump before the grant plus the pack's share must equal the amount saved at
    // the end.
    for (const auto& [good, amount] : packItems(c, plan[1]))
        EXPECT_EQ(number(configValue(config, goodsKey(good))), goodAmount(c, good) + amount) << good;
    EXPECT_EQ(configValue(config, "db_current_day"), "3");
    // The due time counts from db_first, not from the moment of the second grant: it is db_first +
    // 144000, where counting from the second start would give db_first + 158400.
    EXPECT_EQ(number(configValue(config, "db_next")), dbFirst + 2 * kSpacing);

    // Started again at that time: nothing is due.
    ProgramRun third = run("D", "wait 20\ndump " + dir.file("D/e.txt") + "\nquit\n",
                           "--clock-start " + std::to_string(dbFirst + 86400));
    ASSERT_EQ(third.code, 0) << third.err;
    // The clock stands at db_first + 86400, short of the db_first + 144000 saved by the second
    // run, so no dialog is open or waiting.
    EXPECT_NE(file("D", "e.txt").find("dialogs state=0 current=- queued=0"), std::string::npos);
}

TEST_F(BonusProgramTest, OnThePhoneTheSlotsFitTheScreen)
{
    dir.write("P/config.txt", "social_net_daily_bonus_requirement none\n");
    ProgramRun phone = run("P", "wait 20\ndump " + dir.file("P/a.txt") + "\nquit\n", "--profile phone");
    ASSERT_EQ(phone.code, 0) << phone.err;
    const std::string dump = file("P", "a.txt");
    ASSERT_NE(dump.find("current=daily_bonus_box"), std::string::npos) << dump;
    for (int day = 1; day <= 5; ++day) {
        const std::string name = "day_" + std::to_string(day);
        float fx = 0, fy = 0, w = 0, h = 0, cx = 0, cy = 0;
        // Only the width is used from the frame; the position comes from dumpCentre.
        ASSERT_EQ(std::sscanf(dumpField(widgetLine(dump, name), "frame").c_str(), "%f,%f,%f,%f", &fx, &fy, &w, &h), 4);
        ASSERT_TRUE(dumpCentre(dump, name, cx, cy));
        // Both edges follow from the centre and half the width. A slot 60 wide centred at 290 ends
        // exactly at 320 and still fits; centred at 291 it does not.
        EXPECT_GE(cx - w / 2, 0.0f) << day;
        EXPECT_LE(cx + w / 2, 320.0f) << day;
    }
}

TEST_F(BonusProgramTest, TheClockStartsWhereAskedAndMovesByTheScript)
{
    dir.write("C/config.txt", "social_net_db_enabled 0\n");
    // The clock jumps between the two losses of focus, so the session's end must carry the added
    // day while its beginning keeps the asked start.
    ProgramRun moved = run("C", "wait 5\nfocus lost\nfocus gained\nclock +86400\nwait 1\nfocus lost\nquit\n",
                           "--clock-start 1700000000");
    ASSERT_EQ(moved.code, 0) << moved.err;
    const std::string config = file("C", "config.txt");
    EXPECT_EQ(configValue(config, "social_net_session_begin"), "1700000000");
    const long long end = number(configValue(config, "social_net_session_end"));
    EXPECT_GE(end, 1700000000LL + 86400);
    // Two seconds of room for the time the run itself takes, so the end lies between 1700086400
    // and 1700086402.
    EXPECT_LE(end, 1700000000LL + 86400 + 2);

    struct Case {
        const char* args;
        // Null runs the program without a script, for the cases where the arguments alone are
        // refused.
        const char* script;
        const char* message;
    };
    // The number between the colons is the script line at fault: "clock -5" follows a wait and is
    // reported as 2, while "clock 5" stands first and is reported as 1.
    const Case refused[] = {
        {"--clock-start 1700000000 --frames 1", nullptr, "--clock-start needs a fixed-step run"},
        {"--headless --clock-start soon", nullptr, "--clock-start needs whole seconds since 1970"},
        {"--headless", "wait 1\nclock -5\n", ":2: clock takes +SECONDS"},
        {"--headless", "clock 5\n", ":1: clock takes +SECONDS"},
    };
    for (const Case& c : refused) {
        std::string args = std::string(c.args) + " --documents " + dir.file("R");
        if (c.script != nullptr) {
            dir.write("r.txt", c.script);
            args += " --script " + dir.file("r.txt");
        }
        ProgramRun run = runProgram(dir, args);
        // A refusal must show in the exit code as well as in the error text.
        EXPECT_NE(run.code, 0) << c.args;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}
