// End to end on a free-to-play phone: from the groups screen's shop button to
// the shop, on to the bank and its local test store, back to buy a hint and a
// light for mana, and back to the groups screen; then a restart, and a run
// with unlimited mana. Fixed-step runs repeat exactly, so places read from
// one run's dump serve the next run.
#include "ProgramSupport.h"

#include "platform/host/PngImage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The test store answers (no service address, not switched off).
const std::string kShopStore = "ZEMBLE_ORIN_STORE= ZEMBLE_ORIN_STORE_URL= LC_ALL=ru_RU.UTF-8 ";
// The phone's design screen, the layouts' folder.
const std::string kShopPhone = "320x568";

std::string phoneArgs(const std::string& bundle, const TempDir& dir, const std::string& documents,
                      const std::string& script, const std::string& trace)
{
    return "--headless --profile phone --fixed-step 20 --bundle " + bundle + " --documents " + dir.file(documents) +
           " --trace " + dir.file(trace) + " --script " + dir.file(script);
}

// The centre of `child` below the first widget named `parent`, with the
// origins of all its ancestors in the dump.
bool childCentre(const std::string& dump, const std::string& parent, const std::string& child, Point& out)
{
    std::vector<std::string> all = lines(dump);
    size_t i = 0;
    while (i < all.size() && all[i].find("name=\"" + parent + "\"") == std::string::npos)
        ++i;
    if (i == all.size())
        return false;
    size_t j = i + 1;
    while (j < all.size() && indentOf(all[j]) > indentOf(all[i]) &&
           all[j].find("name=\"" + child + "\"") == std::string::npos)
        ++j;
    if (j == all.size() || indentOf(all[j]) <= indentOf(all[i]))
        return false;
    std::string part;
    for (size_t k = 0; k <= j; ++k)
        part += all[k] + "\n";
    // The last line of the part is the child: dumpCentre takes the first
    // widget of the name, so the child gets a name of its own.
    part.replace(part.rfind("name=\"" + child + "\""), child.size() + 7, "name=\"@wanted\"");
    return dumpCentre(part, "@wanted", out.x, out.y);
}

Point centre(const std::string& dump, const std::string& name)
{
    Point p;
    EXPECT_TRUE(dumpCentre(dump, name, p.x, p.y)) << name;
    return p;
}

// The overlay part of a dump (the message boxes).
std::string overlay(const std::string& dump)
{
    size_t at = dump.find("\noverlay");
    return at == std::string::npos ? std::string() : dump.substr(at);
}

// The quoted text of `key="…"` in a dump line; empty when absent.
std::string quoted(const std::string& line, const std::string& key)
{
    size_t at = line.find(" " + key + "=\"");
    if (at == std::string::npos)
        return "";
    at += key.size() + 3;
    return line.substr(at, line.find('"', at) - at);
}

// The widget line named `child` below the first widget named `parent`.
std::string childLine(const std::string& dump, const std::string& parent, const std::string& child)
{
    std::vector<std::string> all = lines(dump);
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].find("name=\"" + parent + "\"") == std::string::npos)
            continue;
        for (size_t j = i + 1; j < all.size() && indentOf(all[j]) > indentOf(all[i]); ++j)
            if (all[j].find("name=\"" + child + "\"") != std::string::npos)
                return all[j];
    }
    return "";
}

class ShopProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        bundle = f2pBundle(dir);
        ASSERT_FALSE(bundle.empty());
    }
    // Plays the script in a fresh documents folder (no daily bonus).
    std::string play(const std::string& name, const std::string& script)
    {
        dir.write(name + ".txt", script + "quit\n");
        quietBonuses(dir.file(name));
        ProgramRun run = runProgram(dir, phoneArgs(bundle, dir, name, name + ".txt", name + "/t.txt"), kShopStore);
        EXPECT_EQ(run.code, 0) << run.err;
        return dir.file(name);
    }
    std::string dumpLine(const std::string& file) { return "dump " + file + "\n"; }

    TempDir dir;
    std::string bundle;
};

} // namespace

TEST_F(ShopProgram, FromTheToolbarThroughTheBankToPurchasesAndBack)
{
    // The buttons that stand where their layouts put them: the menu's play,
    // the teaser's continue, the toolbar's shop, the shop's bank and the
    // message box's left button. The runs check each against their dumps.
    const Point toPlay = buttonCentre(kShopPhone, "main_menu.xml", "play");
    const Point onward = buttonCentre(kShopPhone, "teasers/main_game_1_intro.xml", "continue");
    const Point toShop = layoutCentre(kShopPhone, "groups.xml", "shop");
    const Point toBank = buttonCentre(kShopPhone, "shop.xml", "bank");
    const Point left = layoutCentre(kShopPhone, "message_box/message_box.xml", "left");
    const std::string toTeaser = "tap " + at(toPlay) + "\nwait 30\n";
    // Each tap moves the intro teaser on a stage; the last one leads on.
    const std::string toGroups = "tap " + at(onward) + "\nwait 5\ntap " + at(onward) + "\nwait 40\n";
    const std::string walk = "wait 12\n" + toTeaser + toGroups;
    const std::string shopWay = "tap " + at(toShop) + "\nwait 40\n";
    const std::string bankWay = "tap " + at(toBank) + "\nwait 40\n";

    // Where the list items are: the menu, the teaser, the groups screen, the
    // shop and the bank in one run.
    const std::string w = dir.file("W/");
    play("W", "wait 12\n" + dumpLine(w + "m.txt") + toTeaser + dumpLine(w + "t.txt") + toGroups +
                  dumpLine(w + "a.txt") + shopWay + dumpLine(w + "b.txt") + bankWay + dumpLine(w + "c.txt"));
    EXPECT_TRUE(dumpCentreIs(TempDir::read(w + "m.txt"), "play", toPlay));
    EXPECT_TRUE(dumpCentreIs(TempDir::read(w + "t.txt"), "continue", onward));
    const std::string groups = TempDir::read(w + "a.txt");
    const std::string shop = TempDir::read(w + "b.txt");
    const std::string bank = TempDir::read(w + "c.txt");
    EXPECT_TRUE(dumpCentreIs(groups, "shop", toShop)) << groups;
    EXPECT_TRUE(dumpCentreIs(shop, "bank", toBank)) << shop;
    Point buyCard, hintBuy, lightBuy;
    ASSERT_TRUE(childCentre(bank, "inapp3", "buy_btn", buyCard)) << bank;
    ASSERT_TRUE(childCentre(shop, "hint1", "buy", hintBuy)) << shop;
    ASSERT_TRUE(childCentre(shop, "light2", "buy", lightBuy)) << shop;
    const std::string cardWay = "tap " + at(buyCard) + "\nwait 20\n";
    Point bankBack = centre(bank, "back");
    Point shopBack = centre(shop, "back");

    // The walk (the stage run dumps into its folder too).
    const std::string d = dir.file("D/");
    std::filesystem::create_directories(d);
    std::string script = walk + dumpLine(d + "a.txt") + shopWay + dumpLine(d + "b.txt") + bankWay +
                         dumpLine(d + "c.txt") + cardWay + dumpLine(d + "box.txt") + "tap " + at(left) +
                         "\nwait 10\n" + dumpLine(d + "d.txt");
    // The store's buy button, from the window's dump line.
    std::string storeLine;
    {
        play("W2", script);
        EXPECT_TRUE(dumpCentreIs(overlay(TempDir::read(d + "box.txt")), "left", left)) << TempDir::read(d + "box.txt");
        std::string dd = TempDir::read(d + "d.txt");
        for (const std::string& line : lines(dd))
            if (line.rfind("  teststore ", 0) == 0)
                storeLine = line;
    }
    float bx = 0, by = 0, bw = 0, bh = 0;
    ASSERT_EQ(std::sscanf(dumpField(storeLine, "buy").c_str(), "%f,%f,%f,%f", &bx, &by, &bw, &bh), 4) << storeLine;
    script += "tap " + at({bx + bw / 2, by + bh / 2}) + "\nwait 40\nkey back\nwait 20\ntap " + at(bankBack) +
              "\nwait 40\ntap " + at(hintBuy) + "\nwait 20\ntap " + at(left) + "\nwait 20\ntap " + at(lightBuy) +
              "\nwait 20\ntap " + at(left) + "\nwait 80\n" + dumpLine(d + "e.txt") + "screenshot " + d +
              "shop.png\ntap " + at(shopBack) + "\nwait 40\n" + dumpLine(d + "f.txt");
    play("D", script);

    const std::string a = TempDir::read(d + "a.txt");
    EXPECT_EQ(quoted(childLine(a, "shop", "price_tag"), "text"), "500") << a;
    const std::string b = TempDir::read(d + "b.txt");
    EXPECT_NE(b.find("current=Shop "), std::string::npos);
    EXPECT_EQ(quoted(widgetLine(b, "mana_amount_tag"), "text"), "500");
    const std::string c = TempDir::read(d + "c.txt");
    EXPECT_NE(c.find("current=ShopMoney "), std::string::npos);
    EXPECT_EQ(quoted(childLine(c, "inapp3", "price"), "text"), "229 p.");
    EXPECT_NE(storeLine.find("teststore product=zo_f2p_universal_mana1000 price=\"229 руб.\" state=asking"),
              std::string::npos)
        << storeLine;

    const std::string e = TempDir::read(d + "e.txt");
    EXPECT_NE(e.find("current=Shop "), std::string::npos) << e;
    EXPECT_EQ(quoted(widgetLine(e, "mana_amount_tag"), "text"), "1050");
    EXPECT_EQ(dumpField(widgetLine(e, "Shop"), "flights"), "0");
    const std::string trace = TempDir::read(d + "t.txt");
    EXPECT_EQ(missingInOrder(trace, {"device store payment zo_f2p_universal_mana1000 purchased",
                                     "event event_inapp_given", "event event_shop_item_buy ",
                                     "event event_shop_item_buy ", "event play_wah_anim",
                                     "event pentagram_power_changed"}),
              "")
        << trace;
    const std::string config = TempDir::read(d + "config.txt");
    EXPECT_EQ(configValue(config, "initgame_params_hint1_buy"), "3");
    EXPECT_EQ(configValue(config, "initgame_params_light_type"), "2");
    EXPECT_EQ(configValue(config, "initgame_params_light_power"), "100");

    // The shop's own colour shows where the screen is bare (above the title).
    PngImage shot;
    ASSERT_TRUE(shot.load(d + "shop.png"));
    EXPECT_EQ(shot.width, 640u);
    EXPECT_EQ(shot.height, 1136u);
    const size_t bare = (static_cast<size_t>(20) * shot.width + 20) * 4;
    EXPECT_NEAR(shot.rgba[bare + 0], 36, 8);
    EXPECT_NEAR(shot.rgba[bare + 1], 78, 8);
    EXPECT_NEAR(shot.rgba[bare + 2], 96, 8);

    const std::string f = TempDir::read(d + "f.txt");
    EXPECT_NE(f.find("current=Groups "), std::string::npos) << f;
    EXPECT_EQ(quoted(childLine(f, "shop", "price_tag"), "text"), "1050");
    EXPECT_EQ(dumpField(widgetLine(f, "pentagram_btn"), "state"), "2");

    // A restart: the mana stays, nothing is delivered again.
    dir.write("again.txt", "wait 12\ncmd - layout Shop\nwait 40\n" + dumpLine(d + "g.txt") + "quit\n");
    ProgramRun run = runProgram(dir, phoneArgs(bundle, dir, "D", "again.txt", "t2.txt"), kShopStore);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(quoted(widgetLine(TempDir::read(d + "g.txt"), "mana_amount_tag"), "text"), "1050");
    EXPECT_EQ(TempDir::read(dir.file("t2.txt")).find("event_inapp_given"), std::string::npos);
    const std::string purchases = TempDir::read(d + "purchases.xml");
    EXPECT_NE(purchases.find("mana1000"), std::string::npos) << purchases;
    EXPECT_NE(purchases.find("status=\"4\""), std::string::npos) << purchases;
}

TEST_F(ShopProgram, UnlimitedManaBuysWithoutSpending)
{
    // The shop's places, as the walk above reads them.
    std::string shop = TempDir::read(play("W", "wait 12\ncmd - layout Shop\nwait 40\n" + dumpLine(dir.file("W/b.txt"))) +
                                     "/b.txt");
    Point hintBuy;
    ASSERT_TRUE(childCentre(shop, "hint1", "buy", hintBuy)) << shop;
    // The store approves every payment.
    dir.write("U/host/test_store.txt", "* approve\n");
    // "back" closes the purchase's reward box; the message box's left button
    // stands where its layout puts it.
    const Point left = layoutCentre(kShopPhone, "message_box/message_box.xml", "left");
    play("U", "wait 12\ncmd - buy_energy inapp7\nwait 60\nkey back\nwait 20\ncmd - layout Shop\nwait 40\n" +
                  dumpLine(dir.file("U/a.txt")) + "tap " + at(hintBuy) + "\nwait 20\n" + dumpLine(dir.file("U/box.txt")) +
                  "tap " + at(left) + "\nwait 20\n" + dumpLine(dir.file("U/b.txt")));
    const std::string box = TempDir::read(dir.file("U/box.txt"));
    EXPECT_TRUE(dumpCentreIs(overlay(box), "left", left)) << box;

    const std::string a = TempDir::read(dir.file("U/a.txt"));
    ASSERT_NE(a.find("current=Shop "), std::string::npos) << a;
    const std::string mana = quoted(widgetLine(a, "mana_amount_tag"), "text");
    // Every item whose price is mana offers "buy", the third light included.
    for (const char* item :
         {"hint1", "hint2", "hint3", "light1", "light2", "light3", "dotted", "gray", "disable_repetitions"})
        EXPECT_EQ(dumpField(childLine(a, item, "buy"), "visible"), "1") << item;
    const std::string b = TempDir::read(dir.file("U/b.txt"));
    EXPECT_EQ(quoted(widgetLine(b, "mana_amount_tag"), "text"), mana);
    EXPECT_NE(TempDir::read(dir.file("U/t.txt")).find("event event_shop_item_buy_statistic hint1&free_mana=0&paid_mana=0&unlimited_mana=1"),
              std::string::npos);
}
