// The promotion slots over lists applied by hand: the weighted order, ready
// items in turn, the episode kinds, the reaction result countdown and the
// install promotions.
#include "PromoTestSupport.h"

#include "ads/ArtefactPromoOperator.h"
#include "ads/EpisodePromoOperator.h"
#include "ads/InstallGamePromo.h"
#include "ads/MainMenuPromoOperator.h"
#include "ads/PromoEntry.h"
#include "ads/ReactionResultPromoOperator.h"
#include "core/ConfigKeys.h"
#include "core/EventDispatcher.h"
#include "support/BadAmounts.h"
#include "support/StdoutCapture.h"

#include <array>
#include <cstdio>
#include <map>

#include <set>

using namespace promotest;

namespace {

class PromoOperatorsTest : public PromoTest {
protected:
    // Applies a list of main-menu entries (id, vertical, horizontal), every
    // picture present unless listed as missing.
    void mainMenu(const std::vector<std::array<int, 3>>& entries, const std::set<int>& missing = {})
    {
        std::vector<std::string> texts;
        for (const auto& [id, vertical, horizontal] : entries) {
            const std::string name = "m" + std::to_string(id) + ".png";
            texts.push_back(entry(id, "main_menu", vertical, horizontal,
                                  fileItem("main_menu_promo_image", name) + "," + linkItem("https://g.example/" + name)));
            if (!missing.count(id))
                arrive(id, name);
        }
        PromoManager::instance().applyJson(list(texts), false);
    }
    std::vector<int> take(int count)
    {
        std::vector<int> ids;
        for (int i = 0; i < count; ++i) {
            PromoSlotItem* item = MainMenuPromoOperator::instance().nextItem();
            ids.push_back(item != nullptr ? item->entryId() : -1);
        }
        return ids;
    }
};

} // namespace

TEST_F(PromoOperatorsTest, WeightedOrderOverSeeds)
{
    struct Case {
        const char* what;
        std::vector<std::array<int, 3>> entries;
        // The ids the first two takes must hold (any order), and the third.
        std::set<int> firstTwo;
        int third;
    };
    const Case cases[] = {
        {"vertical 5, 5 before 1", {{1, 1, 1}, {2, 5, 1}, {3, 5, 1}}, {2, 3}, 1},
        {"weight 1 before weight 0", {{1, 5, 0}, {2, 5, 1}, {3, 0, 1}}, {2, 1}, 3},
        {"out-of-range weights draw", {{1, 5, -5}, {2, 5, 2147483647}, {3, 1, 2147483647}}, {2, 1}, 3},
    };
    for (const Case& c : cases) {
        for (int seed = 1; seed <= 50; ++seed) {
            ofSeedRandom(seed);
            mainMenu(c.entries);
            const std::vector<int> ids = take(3);
            EXPECT_EQ(std::set<int>(ids.begin(), ids.begin() + 2), c.firstTwo) << c.what << " seed " << seed;
            EXPECT_EQ(ids[2], c.third) << c.what << " seed " << seed;
        }
    }
    // Weight 1 strictly first among equals.
    for (int seed = 1; seed <= 20; ++seed) {
        ofSeedRandom(seed);
        mainMenu({{1, 5, 0}, {2, 5, 1}});
        EXPECT_EQ(take(1), std::vector<int>{2}) << seed;
    }
}

TEST_F(PromoOperatorsTest, ReadyItemsComeInTurn)
{
    // Only 1 ready: it comes on every call.
    mainMenu({{1, 9, 1}, {2, 5, 1}, {3, 1, 1}}, {2, 3});
    EXPECT_EQ(take(3), (std::vector<int>{1, 1, 1}));
    // 2's picture arrives: it comes next, before 3 (still missing) and before 1 again.
    arrive(2, "m2.png");
    EXPECT_EQ(take(3), (std::vector<int>{2, 1, 2}));
    // A single item comes every call.
    mainMenu({{4, 1, 1}});
    EXPECT_EQ(take(3), (std::vector<int>{4, 4, 4}));
    // Nothing ready: null.
    mainMenu({{5, 1, 1}}, {5});
    EXPECT_EQ(take(1), std::vector<int>{-1});
    // The item's link and target come from its "promo_link".
    mainMenu({{6, 1, 1}});
    PromoSlotItem* item = MainMenuPromoOperator::instance().nextItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->link, "https://g.example/m6.png");
    EXPECT_EQ(item->gameId, "g7");
    EXPECT_EQ(item->image->getLocalPath(), "promo_resources/6/1/m6.png");
}

TEST_F(PromoOperatorsTest, ANullSearchWaitsForADownloadOrAList)
{
    // Nothing ready: the slot looks once, then answers null without asking
    // the file system until something can have changed.
    mainMenu({{1, 5, 1}, {2, 1, 1}}, {1, 2});
    EXPECT_EQ(take(1), std::vector<int>{-1});
    const int asked = device->existsAsked;
    EXPECT_GT(asked, 0);
    EXPECT_EQ(take(3), (std::vector<int>{-1, -1, -1}));
    EXPECT_EQ(device->existsAsked, asked);
    // A finished download: the next call finds its item.
    arrive(2, "m2.png");
    EXPECT_EQ(take(2), (std::vector<int>{2, 2}));
    // A new list rebuilds the slot: a picture already present is found at once.
    mainMenu({{3, 1, 1}}, {3});
    EXPECT_EQ(take(1), std::vector<int>{-1});
    docs.write(PromoManager::makeLocalPath(4, 1, "m4.png"), "picture");
    mainMenu({{3, 1, 1}, {4, 1, 1}}, {3, 4});
    EXPECT_EQ(take(1), std::vector<int>{4});
}

TEST_F(PromoOperatorsTest, EpisodeKindsAndArtefactReadiness)
{
    std::vector<std::string> entries;
    const char* types[] = {"episodes_all", "episodes_episodes", "episodes_quests", "episodes_puzzles", "artefact"};
    const char* images[] = {"episode_promo_image", "episode_promo_image", "episode_promo_image",
                            "episode_promo_image", "artefact_promo_image"};
    for (int i = 0; i < 5; ++i) {
        entries.push_back(entry(i + 1, types[i], 1, 1,
                                fileItem(images[i], "e.png") + "," + textItem("episode_promo_header", "H") + "," +
                                    textItem("artefact_promo_header", "A")));
        arrive(i + 1, "e.png");
    }
    PromoManager::instance().applyJson(list(entries), false);
    auto kinds = [](int wanted) {
        std::set<int> ids;
        for (int i = 0; i < 6; ++i)
            if (PromoSlotItem* item = EpisodePromoOperator::instance().nextItem(wanted))
                ids.insert(item->entryId());
        return ids;
    };
    EXPECT_EQ(kinds(3), (std::set<int>{1, 3}));
    EXPECT_EQ(kinds(0), (std::set<int>{1}));
    EXPECT_EQ(kinds(4), (std::set<int>{1, 4}));
    PromoSlotItem* episode = EpisodePromoOperator::instance().nextItem(2);
    ASSERT_NE(episode, nullptr);
    EXPECT_EQ(episode->header, "H");

    ASSERT_TRUE(ArtefactPromoOperator::instance().hasReadyItem());
    PromoSlotItem* artefact = ArtefactPromoOperator::instance().nextItem();
    ASSERT_NE(artefact, nullptr);
    EXPECT_EQ(artefact->entryId(), 5);
    EXPECT_EQ(artefact->header, "A");
    std::remove(docs.file(PromoManager::makeLocalPath(5, 1, "e.png")).c_str());
    EXPECT_FALSE(ArtefactPromoOperator::instance().hasReadyItem());
}

TEST_F(PromoOperatorsTest, ReactionResultCountdown)
{
    PromoManager::instance().applyJson(
        list({entry(1, "reactionresult", 1, 1, fileItem("reactionresult_promo_image", "r.png"))}), false);
    arrive(1, "r.png");
    ReactionResultPromoOperator& slot = ReactionResultPromoOperator::instance();
    auto returnFromReaction = [] { sendNamedEvent(kEventReturnToGameFromReaction); };
    // N 0: never.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(slot.nextItem(), nullptr);
        returnFromReaction();
    }
    // N set to 5 while the countdown is larger: one event brings it to 4.
    config.setUInt(cfgkey::promo_2_0_reaction_show_element, 5);
    config.setUInt(cfgkey::promo_2_0_reaction_show_element_current, 9);
    returnFromReaction();
    EXPECT_EQ(config.getUInt(cfgkey::promo_2_0_reaction_show_element_current), 4u);
    // N 3 from 0: the first screen, then every third.
    config.setUInt(cfgkey::promo_2_0_reaction_show_element, 3);
    config.setUInt(cfgkey::promo_2_0_reaction_show_element_current, 0);
    std::string shown;
    for (int screen = 1; screen <= 7; ++screen) {
        shown += slot.nextItem() != nullptr ? "x" : ".";
        returnFromReaction();
    }
    EXPECT_EQ(shown, "x..x..x");
}

TEST_F(PromoOperatorsTest, InstallPromotions)
{
    InstallGamePromo& install = InstallGamePromo::instance();
    // No items: null, no division by zero.
    PromoManager::instance().applyJson(list({}), false);
    EXPECT_EQ(install.nextItem(), nullptr);

    auto installEntry = [](int id, const std::string& reward) {
        return entry(id, "install_game_offer", 1, 1,
                     fileItem("shop_icon", "i.png") + "," + textItem("game_name", "Game " + std::to_string(id)) +
                         R"(,{"type":"param","name":"game_mana_reward","value":)" + reward +
                         R"(},{"type":"param","name":"config_game_name","value":"my game"})" +
                         R"(,{"type":"url","name":"promo_link","url":"https://i.example/","platform":"i os",)"
                         R"("store":"st ore","game_type":"f","game_id":"g 1"})");
    };
    PromoManager::instance().applyJson(list({installEntry(1, "0"), installEntry(2, "-4"), installEntry(3, "25")}),
                                       false);
    ASSERT_EQ(install.getCount(), 3u);
    std::vector<const PromoSlotItem*> order;
    for (int i = 0; i < 4; ++i)
        order.push_back(install.nextItem());
    EXPECT_EQ(order[0], install.getItem(0));
    EXPECT_EQ(order[1], install.getItem(1));
    EXPECT_EQ(order[2], install.getItem(2));
    EXPECT_EQ(order[3], install.getItem(0));
    install.refresh();
    EXPECT_EQ(install.nextItem(), install.getItem(0)) << "a refresh starts at the front";

    std::map<int, int> rewards;
    for (size_t i = 0; i < 3; ++i)
        rewards[install.getItem(i)->entryId()] = install.getItem(i)->reward();
    // A reward that is no credit pays nothing.
    EXPECT_EQ(rewards, (std::map<int, int>{{1, 0}, {2, 0}, {3, 25}}));
    const PromoSlotItem& first = *install.getItem(0);
    EXPECT_EQ(first.configName, "mygame");
    EXPECT_EQ(first.platform, "ios");
    EXPECT_EQ(first.store, "store");
    EXPECT_EQ(first.gameId, "g1");
    EXPECT_EQ(first.gameName, "Game " + std::to_string(first.entryId()));

    install.sendClick(first);
    ASSERT_EQ(device->links, std::vector<std::string>{"https://i.example/"});
    ASSERT_FALSE(stats.lines.empty());
    EXPECT_EQ(stats.lines.back(),
              "promo_2_0_installgame_promo_click link=https%3A%2F%2Fi.example%2F&promo_target_platform=ios"
              "&promo_target_store=store&promo_target_gameType=f&promo_target_gameID=g1");

    // Every amount that is no credit is refused with one line and pays nothing.
    for (const std::string& amount : kBadAmounts) {
        StdoutCapture capture;
        PromoManager::instance().applyJson(list({installEntry(4, jsonAmount(amount))}), false);
        const std::string log = capture.finish();
        ASSERT_EQ(install.getCount(), 1u) << amount;
        EXPECT_EQ(install.getItem(0)->reward(), 0) << amount;
        EXPECT_EQ(log.find("game_mana_reward"), log.rfind("game_mana_reward")) << log;
        EXPECT_NE(log.find("game_mana_reward"), std::string::npos) << amount << log;
    }
}
