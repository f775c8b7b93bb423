// End to end: a locked quest bought for mana through the bank and the test
// store; the mini shop's keys, luck with its frame timer, and a key for every
// fifth reaction on the game screen.
#include "ProgramSupport.h"
#include "platform/host/HostTestStoreWindow.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const std::string kStore = "ZEMBLE_ORIN_STORE= ZEMBLE_ORIN_STORE_URL= ";

std::string args(const TempDir& dir, const std::string& documents, const std::string& script)
{
    return "--headless --fixed-step 20 --documents " + dir.file(documents) + " --trace " +
           dir.file(documents + "/t.txt") + " --script " + dir.file(script);
}

// The centre of `child` (the first widget of that name below the first
// `parent`, or the first `child` at all for an empty parent), in screen units.
Point centreOf(const std::string& dump, const std::string& parent, const std::string& child)
{
    std::vector<std::string> all = lines(dump);
    size_t i = 0;
    if (!parent.empty()) {
        while (i < all.size() && all[i].find("name=\"" + parent + "\"") == std::string::npos)
            ++i;
    }
    while (i < all.size() && all[i].find("name=\"" + child + "\"") == std::string::npos)
        ++i;
    EXPECT_LT(i, all.size()) << parent << " " << child;
    if (i >= all.size())
        return {};
    float x = 0, y = 0, w = 0, h = 0;
    std::sscanf(dumpField(all[i], "frame").c_str(), "%f,%f,%f,%f", &x, &y, &w, &h);
    Point centre{x + w / 2, y + h / 2};
    size_t level = indentOf(all[i]);
    for (size_t j = i; j-- > 0 && level > 0;) {
        if (indentOf(all[j]) >= level || all[j].rfind("screen ", 0) == 0)
            continue;
        level = indentOf(all[j]);
        if (std::sscanf(dumpField(all[j], "frame").c_str(), "%f,%f,%f,%f", &x, &y, &w, &h) == 4) {
            centre.x += x;
            centre.y += y;
        }
    }
    return centre;
}

// The dump from the first message box on.
std::string boxPart(const std::string& dump)
{
    size_t at = dump.find("JMessageBox name=");
    return at == std::string::npos ? std::string() : dump.substr(dump.rfind('\n', at) + 1);
}

std::string read(const TempDir& dir, const std::string& name)
{
    return TempDir::read(dir.file(name));
}

} // namespace

TEST(ShopExtrasProgram, LockedQuestBoughtThroughTheBank)
{
    TempDir dir;
    const std::string config = "initgame_params_mana 100\ndisable_starter_kit_inapp 1\n";
    // Where things are: the main menu, the offer box, the bank.
    dir.write("W/config.txt", config);
    quietBonuses(dir.file("W"));
    dir.write("where.txt", "wait 12\ndump " + dir.file("W/menu.txt") +
                               "\nevent quest_unlock {\"game\":\"quest_1\"}\nwait 30\ndump " + dir.file("W/box.txt") +
                               "\ncmd - show_bank\nwait 60\ndump " + dir.file("W/bank.txt") + "\nquit\n");
    ProgramRun run = runProgram(dir, args(dir, "W", "where.txt"), kStore + "LC_ALL=C LANG=C");
    ASSERT_EQ(run.code, 0) << run.err;
    const Point quest = centreOf(read(dir, "W/menu.txt"), "", "quest_1");
    const Point left = centreOf(boxPart(read(dir, "W/box.txt")), "", "left");
    const std::string bank = read(dir, "W/bank.txt");
    const Point buy = centreOf(bank, "inapp1", "buy_btn");
    const Point back = centreOf(bank, "", "back");
    float wx = 0, wy = 0, ww = 0, wh = 0;
    HostTestStoreWindow::buyFrame(1024, 768, wx, wy, ww, wh);
    const Point storeBuy{wx + ww / 2, wy + wh / 2};

    dir.write("D/config.txt", config);
    // No daily bonus box: after the return every box would be the unlock's.
    quietBonuses(dir.file("D"));
    dir.write("s.txt", "wait 12\ntap " + at(quest) + "\nwait 30\ndump " + dir.file("D/a.txt") + "\nscreenshot " +
                           dir.file("D/a.png") + "\ntap " + at(left) + "\nwait 30\ndump " + dir.file("D/b.txt") +
                           "\ntap " + at(left) + "\nwait 40\ntap " + at(buy) + "\nwait 30\ntap " + at(left) +
                           "\nwait 10\ndump " + dir.file("D/c.txt") + "\ntap " + at(storeBuy) +
                           "\nwait 40\nkey back\nwait 20\ntap " + at(back) + "\nwait 40\nquit\n");
    run = runProgram(dir, args(dir, "D", "s.txt"), kStore + "LC_ALL=C LANG=C");
    ASSERT_EQ(run.code, 0) << run.err;

    const std::string a = boxPart(read(dir, "D/a.txt"));
    EXPECT_EQ(dumpText(childWidgetLine(a, "message_box", "price")), "290") << a;
    EXPECT_EQ(dumpText(childWidgetLine(a, "message_box", "message")),
              "Treasure Island is locked.\\nOpen the quest for mana?");
    const std::string b = boxPart(read(dir, "D/b.txt"));
    EXPECT_NE(dumpText(childWidgetLine(b, "message_box", "message")).find("190"), std::string::npos) << b;
    EXPECT_NE(read(dir, "D/c.txt").find("teststore product=zo_free_universal_mana200"), std::string::npos);

    const std::string trace = read(dir, "D/t.txt");
    EXPECT_EQ(missingInOrder(trace, {"event quest_unlock", "layout ShopMoney",
                                     "device store payment zo_free_universal_mana200 purchased",
                                     "event event_bank_finished", "event e_game_unlocked_for_mana"}),
              "")
        << trace;
    // One offer and one bank question: no box after the return.
    size_t shown = 0;
    for (const std::string& line : lines(trace.substr(trace.find("event event_bank_finished"))))
        shown += line == "event e_dialog_show" ? 1 : 0;
    EXPECT_EQ(shown, 0u) << trace;
    const std::string saved = read(dir, "D/config.txt");
    EXPECT_EQ(configValue(saved, "initgame_params_mana"), "0");
    EXPECT_EQ(configValue(saved, "initgame_params_mana_buy"), "10");

    // Again: quest_1 stayed unlocked, so the tap shows nothing.
    dir.write("again.txt", "wait 12\nevent quest_unlock {\"game\":\"quest_1\"}\nwait 20\ndump " +
                               dir.file("D/e.txt") + "\nquit\n");
    run = runProgram(dir, args(dir, "D", "again.txt"), kStore + "LC_ALL=C LANG=C");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(read(dir, "D/e.txt").find("JMessageBox name="), std::string::npos);
    EXPECT_NE(read(dir, "D/e.txt").find("dialogs state=0 current=- queued=0"), std::string::npos);
}

TEST(ShopExtrasProgram, MiniShopLuckAndRewardedKeys)
{
    TempDir dir;
    const std::string config = "initgame_params_mana 1000\n";
    // The menu's play, the teaser's continue, the toolbar's shop and the
    // message box's left button stand where their layouts put them (checked
    // against the dumps).
    const Point play = layoutCentre("1024x768", "main_menu.xml", "play");
    const Point cont = layoutCentre("1024x768", "teasers/main_game_1_intro.xml", "continue");
    const Point shop = layoutCentre("1024x768", "groups.xml", "shop");
    const Point left = layoutCentre("1024x768", "message_box/message_box.xml", "left");
    const std::string toTeaser = "tap " + at(play) + "\nwait 30\n";
    // Each tap moves the intro teaser on a stage; the last one leads on.
    const std::string toGroups = "tap " + at(cont) + "\nwait 5\ntap " + at(cont) + "\nwait 40\n";
    const std::string toShop = "tap " + at(shop) + "\nwait 40\n";
    const std::string walk = "wait 12\n" + toTeaser + toGroups + toShop;

    // Where the shop's items are, along the same steps.
    dir.write("W/config.txt", config);
    quietBonuses(dir.file("W"));
    dir.write("w.txt", "wait 12\ndump " + dir.file("W/menu.txt") + "\n" + toTeaser + "dump " + dir.file("W/teaser.txt") +
                           "\n" + toGroups + "dump " + dir.file("W/groups.txt") + "\n" + toShop + "dump " +
                           dir.file("W/shop.txt") + "\nquit\n");
    ProgramRun run = runProgram(dir, args(dir, "W", "w.txt"));
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(dumpCentreIs(read(dir, "W/menu.txt"), "play", play));
    EXPECT_TRUE(dumpCentreIs(read(dir, "W/teaser.txt"), "continue", cont));
    EXPECT_TRUE(dumpCentreIs(read(dir, "W/groups.txt"), "shop", shop));
    const std::string shopDump = read(dir, "W/shop.txt");
    const Point buyKeys = centreOf(shopDump, "", "buy_keys");
    const Point luckBuy = centreOf(shopDump, "luck", "buy");
    const Point back = centreOf(shopDump, "", "back");

    // The walk.
    dir.write("D/config.txt", config);
    quietBonuses(dir.file("D"));
    dir.write("s.txt", walk + "tap " + at(buyKeys) + "\nwait 30\ndump " + dir.file("D/a.txt") + "\ntap " + at(left) +
                           "\nwait 30\ntap " + at(luckBuy) + "\nwait 30\ntap " + at(left) + "\nwait 30\ndump " +
                           dir.file("D/b.txt") + "\nscreenshot " + dir.file("D/b.png") + "\ntap " + at(back) +
                           "\nwait 40\nreact main_game_1 Fire Water\nreact main_game_1 Earth Fire\n"
                           "react main_game_1 Earth Water\nreact main_game_1 Air Fire\n"
                           "react main_game_1 Water Water\nwait 5\nquit\n");
    run = runProgram(dir, args(dir, "D", "s.txt"));
    ASSERT_EQ(run.code, 0) << run.err;

    const std::string a = boxPart(read(dir, "D/a.txt"));
    EXPECT_TRUE(dumpCentreIs(a, "left", left)) << a;
    EXPECT_EQ(dumpText(childWidgetLine(a, "message_box", "price")), "500") << a;
    EXPECT_EQ(dumpText(childWidgetLine(a, "message_box", "message")), "Buy two keys?");

    const std::string b = read(dir, "D/b.txt");
    ASSERT_NE(b.find("current=Shop "), std::string::npos) << b;
    EXPECT_EQ(dumpText(childWidgetLine(b, "key_quantity", "value")), "2") << b;
    const std::string timer = childWidgetLine(b, "luck", "frame_timer");
    EXPECT_NE(timer.find(" good=luck running=1"), std::string::npos) << timer;
    const std::string time = dumpText(childWidgetLine(b, "luck", "time"));
    // Two hours less the frames since the purchase: "1h" and "59m" around a
    // blinking colon, or "2h" and "0m" at the very start.
    EXPECT_TRUE(time.rfind("1h", 0) == 0 || time.rfind("2h", 0) == 0) << time;
    EXPECT_EQ(dumpField(childWidgetLine(b, "luck", "timer"), "visible"), "1");

    const std::string trace = read(dir, "D/t.txt");
    size_t made = 0;
    for (const std::string& line : lines(trace))
        made += line.rfind("react main_game_1 ", 0) == 0 && line.find(" made ") != std::string::npos ? 1 : 0;
    EXPECT_EQ(made, 5u) << trace;
    const std::string saved = read(dir, "D/config.txt");
    EXPECT_EQ(configValue(saved, "initgame_params_key"), "3");
    EXPECT_EQ(configValue(saved, "reward_key_event_element_reaction_count"), "0");
    EXPECT_EQ(trace.find("event e_sm_changed_money"), std::string::npos);
}
