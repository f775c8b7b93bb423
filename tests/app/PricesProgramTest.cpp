// Prices from the settings that are no amounts, as config.txt brings them in
// (a server's settings are merged into it): a shop good, a set of artifact
// attempts and an episode's opening are each sold for the price before it,
// never for nothing or for a wrapped number, and each refusal is one line.
#include "ProgramSupport.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The overlay part of a dump (the message boxes).
std::string overlayOf(const std::string& dump)
{
    const size_t at = dump.find("\noverlay");
    return at == std::string::npos ? std::string() : dump.substr(at);
}

// The centre of `child` below the first widget named `parent` of a dump, with
// the origins of all its ancestors.
bool childCentre(const std::string& dump, const std::string& parent, const std::string& child, Point& out)
{
    const std::vector<std::string> all = lines(dump);
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].find("name=\"" + parent + "\"") == std::string::npos)
            continue;
        for (size_t j = i + 1; j < all.size() && indentOf(all[j]) > indentOf(all[i]); ++j) {
            if (all[j].find("name=\"" + child + "\"") == std::string::npos)
                continue;
            float x = 0, y = 0, w = 0, h = 0;
            if (std::sscanf(dumpField(all[j], "frame").c_str(), "%f,%f,%f,%f", &x, &y, &w, &h) != 4)
                return false;
            x += w / 2;
            y += h / 2;
            addAncestorOrigins(all, j, x, y);
            out = Point{x, y};
            return true;
        }
        return false;
    }
    return false;
}

} // namespace

TEST(PricesProgram, APriceThatIsNoAmountSellsNothingForNothing)
{
    const std::string prices = "price_shop_hint1 2.5\nprice_attempts 4294967296\nmana_for_open_episode -50";
    const std::string toShop = "wait 12\ncmd - layout Shop\nwait 40\n";

    // Where the shop's small hint is bought.
    TempDir first;
    ProgramRun run = runOnFreshDocuments(first, "tablet", toShop + "dump " + first.file("D/shop.txt") + "\n", prices);
    ASSERT_EQ(run.code, 0) << run.err;
    Point buyHint;
    ASSERT_TRUE(childCentre(TempDir::read(first.file("D/shop.txt")), "hint1", "buy", buyHint))
        << TempDir::read(first.file("D/shop.txt"));

    // The small hint, the episode after the needed artifact, a fresh set of
    // attempts: each bought through its box.
    const Point yes = layoutCentre("1024x768", "message_box/message_box.xml", "left");
    const Point skipForMana = layoutCentre("1024x768", "message_box/message_box_artifact_episode.xml", "right");
    const Point spring = layoutCentre("1024x768", "artifacts_menu.xml", "slot_0");
    TempDir dir;
    const std::string d = dir.file("D/");
    run = runOnFreshDocuments(
        dir, "tablet",
        toShop + "tap " + at(buyHint) + "\nwait 20\ndump " + d + "shop_box.txt\ntap " + at(yes) + "\nwait 40\n" +
            "cmd - layout MainGameMenu\nwait 30\ncmd cur_layout play_episode main_game_3\nwait 20\ndump " + d +
            "episode_box.txt\ntap " + at(skipForMana) + "\nwait 60\n" + "cmd - layout ArtifactsMenu\nwait 40\ntap " +
            at(spring) + "\nwait 40\ncmd submit buy\nwait 20\ndump " + d + "attempts_box.txt\ntap " + at(yes) +
            "\nwait 20\n",
        prices);
    ASSERT_EQ(run.code, 0) << run.err;

    // Each box asks the price before the refused one.
    const std::string shopBox = overlayOf(TempDir::read(d + "shop_box.txt"));
    EXPECT_TRUE(dumpCentreIs(shopBox, "left", yes)) << shopBox;
    EXPECT_EQ(dumpText(widgetLine(shopBox, "price")), "150") << shopBox;
    const std::string episodeBox = overlayOf(TempDir::read(d + "episode_box.txt"));
    EXPECT_TRUE(dumpCentreIs(episodeBox, "right", skipForMana)) << episodeBox;
    EXPECT_EQ(dumpText(widgetLine(episodeBox, "txt_mana")), "100") << episodeBox;
    const std::string attemptsBox = overlayOf(TempDir::read(d + "attempts_box.txt"));
    EXPECT_TRUE(dumpCentreIs(attemptsBox, "left", yes)) << attemptsBox;
    EXPECT_EQ(dumpText(widgetLine(attemptsBox, "price")), "100") << attemptsBox;

    // Each sale took its price: 500 mana less 150, 100 and 100.
    const std::string config = TempDir::read(d + "config.txt");
    EXPECT_EQ(configValue(config, "initgame_params_mana"), "150") << config;
    EXPECT_EQ(configValue(config, "initgame_params_hint1_buy"), "3") << config;
    EXPECT_NE(TempDir::read(d + "main_game_3_save.xml").find("CanOpened"), std::string::npos);
    // The refused values are gone from the file, each said once.
    for (const char* key : {"price_shop_hint1", "price_attempts", "mana_for_open_episode"}) {
        EXPECT_EQ(configValue(config, key), "") << key;
        EXPECT_EQ(occurrences(run.out, std::string("settings: the value of ") + key +
                                           " is not a whole number from 1 to 2147483647; refused"),
                  1u)
            << key << "\n"
            << run.out;
    }
}
