// End to end with the sample bundle: low mana brings the X2 box, whose button
// leads to the bank; a purchase from the test store starts the timed action
// on the next product until the clock passes its end. And the fortune wheel
// from the main menu: a free spin turned to its end and granted once, and a
// spin that lands on the chest of the default prize table.
#include "ProgramSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

// The test store answers (no service address, not switched off).
const std::string kStore = "ZEMBLE_ORIN_STORE= ZEMBLE_ORIN_STORE_URL= ";

// The texts of the labels shown in the overlay (every ancestor visible) that
// look like text keys; empty when there is none.
std::string rawKeysShown(const std::string& dump)
{
    static const std::regex key("^[A-Z][A-Z0-9]*(_[A-Z0-9]+)+$");
    std::string found;
    std::vector<size_t> hiddenAt;
    bool inOverlay = false;
    for (const std::string& line : lines(dump)) {
        if (line == "overlay") {
            inOverlay = true;
            continue;
        }
        if (!inOverlay || line.empty() || line[0] != ' ')
            continue;
        const size_t depth = indentOf(line);
        while (!hiddenAt.empty() && hiddenAt.back() >= depth)
            hiddenAt.pop_back();
        if (!hiddenAt.empty())
            continue;
        if (dumpField(line, "visible") == "0") {
            hiddenAt.push_back(depth);
            continue;
        }
        const std::string text = dumpText(line);
        if (std::regex_match(text, key))
            found += text + " ";
    }
    return found;
}

} // namespace

TEST(OffersProgram, LowManaDoublesAProductAndAPurchaseStartsATimedAction)
{
    TempDir dir;
    dir.write("D/config.txt", "initgame_params_mana 50\n");
    dir.write("D/host/test_store.txt", "* approve\n");
    // The X2 box's middle button (tablet layout).
    dir.write("s.txt", "wait 80\ndump " + dir.file("D/a.txt") + "\nscreenshot " + dir.file("D/x2.png") +
                           "\ntap 512 576\nwait 20\ncmd - buy_energy inapp1\nwait 40\ndump " + dir.file("D/b.txt") +
                           "\nclock +7201\nwait 5\nquit\n");
    ProgramRun run = runProgram(dir,
                                "--headless --fixed-step 100 --clock-start 1700000000 --documents " + dir.file("D") +
                                    " --trace " + dir.file("D/t.txt") + " --script " + dir.file("s.txt"),
                                kStore);
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string a = TempDir::read(dir.file("D/a.txt"));
    EXPECT_EQ(dumpText(childWidgetLine(a, "x2_box", "old_price")), "3000") << a;
    EXPECT_EQ(dumpText(childWidgetLine(a, "x2_box", "new_price")), "6000");
    EXPECT_EQ(dumpText(childWidgetLine(a, "x2_box", "sale")), "Bonus 100%");
    // The box sells nothing itself and shows no money price: its button says
    // where it leads, the bank's cards with their prices.
    EXPECT_EQ(dumpText(childWidgetLine(a, "x2_box", "middle_caption")), "To the bank");
    EXPECT_NE(TempDir::read(dir.file("D/auto_offers.xml")).find("auto_offer_lt_100_mp"), std::string::npos);
    const std::string trace = TempDir::read(dir.file("D/t.txt"));
    const size_t bank = traceLine(trace, "layout ShopMoney");
    ASSERT_NE(bank, std::string::npos) << trace;
    const size_t bought = traceLine(trace, "device store payment zo_free_universal_mana200 purchased", bank);
    ASSERT_NE(bought, std::string::npos) << trace;
    // The action starts as the purchase is recorded (the in-app widgets
    // refresh) and ends with the clock jump (they refresh again); its file is
    // empty then.
    const size_t recorded = traceLine(trace, "event event_inapp_bought { \"id\" : \"mana200\", \"ticket\" : \"*\" }", bought);
    const size_t started = traceLine(trace, "event e_update_inapp_widget", bought);
    ASSERT_NE(recorded, std::string::npos);
    EXPECT_LT(started, recorded);
    EXPECT_NE(traceLine(trace, "event e_update_inapp_widget", traceLine(trace, "event event_inapp_given { \"id\" : \"mana200\" }")),
              std::string::npos);
    const std::string actions = TempDir::read(dir.file("D/auto_action.xml"));
    EXPECT_EQ(actions.find("mana450"), std::string::npos) << actions;
}

TEST(OffersProgram, AFreeSpinOfTheWheelIsGrantedOnce)
{
    TempDir dir;
    quietBonuses(dir.file("D"));
    // "fortune" on the main menu, then "spin_free" on the wheel (tablet layout).
    dir.write("s.txt", "wait 12\ntap 960 408\nwait 40\ndump " + dir.file("D/a.txt") + "\nscreenshot " +
                           dir.file("D/wheel.png") + "\ntap 552 652\nwait 800\ndump " + dir.file("D/b.txt") +
                           "\nquit\n");
    ProgramRun run = runProgram(dir, "--headless --fixed-step 20 --clock-start 1700000000 --documents " +
                                         dir.file("D") + " --trace " + dir.file("D/t.txt") + " --script " +
                                         dir.file("s.txt"));
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string a = TempDir::read(dir.file("D/a.txt"));
    for (int position = 0; position < 8; ++position) {
        const std::string slot = "slot_" + std::to_string(position);
        int shown = 0;
        std::vector<std::string> all = lines(a);
        for (size_t i = 0; i < all.size(); ++i) {
            if (all[i].find("name=\"" + slot + "\"") == std::string::npos)
                continue;
            for (size_t j = i + 1; j < all.size() && indentOf(all[j]) > indentOf(all[i]); ++j)
                if (indentOf(all[j]) == indentOf(all[i]) + 2 && all[j].find("visible=1") != std::string::npos)
                    ++shown;
            break;
        }
        EXPECT_EQ(shown, 1) << slot;
    }
    EXPECT_NE(childWidgetLine(a, "slot_1", "_JACKPOT_").find("visible=1"), std::string::npos);
    EXPECT_NE(widgetLine(a, "spin_free").find("visible=1"), std::string::npos);
    const std::string trace = TempDir::read(dir.file("D/t.txt"));
    size_t spin = trace.find("event event_fortune_spin spin_free");
    ASSERT_NE(spin, std::string::npos) << trace;
    size_t win = trace.find("event event_fortune_action {\"name\" : ", spin);
    ASSERT_NE(win, std::string::npos);
    EXPECT_EQ(trace.find("event event_fortune_action", win + 1), std::string::npos);
    const std::string b = TempDir::read(dir.file("D/b.txt"));
    EXPECT_NE(b.find("spinning=0"), std::string::npos);
    EXPECT_NE(widgetLine(b, "countdown").find("visible=1"), std::string::npos);
    const std::string config = TempDir::read(dir.file("D/config.txt"));
    EXPECT_EQ(configValue(config, "fortune_spin_count"), "1");
    // The tap came at the 52nd frame of 20 ms.
    EXPECT_EQ(configValue(config, "fortune_last_free_spin_time"), "1700000001");
    EXPECT_EQ(config.find("fortune_pending_win"), std::string::npos);
}

TEST(OffersProgram, TheChestPrizeGrantsItsPackAndShowsNoRawKey)
{
    TempDir dir;
    quietBonuses(dir.file("D"));
    const std::string args = "--headless --fixed-step 20 --clock-start 1700000000 --documents " + dir.file("D") +
                             " --trace " + dir.file("D/t.txt") + " --script ";
    // A first showing remembers the default prize table (a new cycle).
    dir.write("first.txt", "wait 12\ntap 960 408\nwait 40\nquit\n");
    ProgramRun run = runProgram(dir, args + dir.file("first.txt"));
    ASSERT_EQ(run.code, 0) << run.err;
    // Every quota of the cycle used up but the chest's: the free spin lands on it.
    std::ofstream(dir.file("D/config.txt"), std::ios::app)
        << "fortune_spin_count 9000\nfortune_save_counter {\"mana_30\":{\"counter\":2500},\"mana_100\":{\"counter\":1000},"
           "\"gray_12\":{\"counter\":1000},\"disable_repetitions_0\":{\"counter\":1000},\"hint1_5\":{\"counter\":2000},"
           "\"_JACKPOT__0\":{\"counter\":500},\"_SPIN__0\":{\"counter\":1000}}\n";
    dir.write("s.txt", "wait 12\ntap 960 408\nwait 40\ndump " + dir.file("D/a.txt") + "\ntap 552 652\nwait 900\ndump " +
                           dir.file("D/b.txt") + "\nscreenshot " + dir.file("D/chest.png") + "\nquit\n");
    run = runProgram(dir, args + dir.file("s.txt"));
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string trace = TempDir::read(dir.file("D/t.txt"));
    EXPECT_NE(traceLine(trace, "event event_fortune_action {\"name\" : \"_CHEST_\" , \"bonuspack\" : \"action_pack3\"}"),
              std::string::npos)
        << trace;
    const std::string a = TempDir::read(dir.file("D/a.txt"));
    const std::string b = TempDir::read(dir.file("D/b.txt"));
    EXPECT_EQ(goodAmount(b, "mana") - goodAmount(a, "mana"), 150) << b;
    EXPECT_EQ(goodAmount(b, "hint1") - goodAmount(a, "hint1"), 2);
    // The reward box is up with the pack, and says something.
    const std::string overlay = b.substr(b.find("\noverlay"));
    EXPECT_EQ(dumpField(widgetLine(overlay, "shop_bonus_box"), "visible"), "1") << overlay;
    EXPECT_NE(dumpText(widgetLine(overlay, "message")), "");
    EXPECT_EQ(rawKeysShown(b), "") << overlay;
}
