#include "ScreenCheckBoxes.h"

#include "CloudServicesStub.h"
#include "ScreenCheck.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace screen_check {

// One more program start per profile and language opens the message boxes
// and dialogs a player meets, each in the states a player sees, and applies
// the screen checks to the screen with the box over it. The documents are
// those of a first start with the daily box due and the free spin of the
// wheel not yet taken; the rows follow each other in that one run. The
// prices of skipping an episode's artifacts and of the quest stand above the
// mana held, so the no-mana box and the quest's bank box come up; the bank's
// "Your reward" comes from buying the starter kit in the local test store;
// the first reaction reaches the count that suggests rating the game; Stone
// has the game advertise the locked quest; the element hints assemble the
// first artifact. The cloud boxes take a run of their own against the
// services stub.
struct BoxRow {
    // The row's name, which the known findings name where a screen stands.
    std::string name;
    // The screen under the box.
    std::string screen;
    // Steps as a Screen's `reach` ("FILE:BUTTON" taps, "=LINE" script lines).
    std::string reach;
    // The box shown ("dialogs current=NAME"), "-" for none.
    std::string box;
    // Its layout file under "message_box/", "" for none (or a box of
    // another folder).
    std::string layout;
    // Dump fields that widgets of the row's dump show (dumpHolds): what its
    // steps bring about besides the box.
    std::vector<std::string> holds = {};
};

// The daily box's plan of the box walk, one pack per day: between them the
// packs hold every good a daily pack can hold, alone and beside another.
const std::vector<std::string> kDailyPlan = {"day1_mana", "day2_hints", "day3_mana", "day4_hints", "day5_hints"};

// The box walk's documents hold that plan, day 1 due.
const char* const kDailyPlanDue = "db_first 1699990000\ndb_next 1699999990\ndb_current_day 1\n";

std::vector<BoxRow> boxRows()
{
    const std::string daily = "message_box/message_box_daily_bonus.xml";
    const std::string box = "message_box/message_box.xml";
    const std::string rate = "message_box/message_box_rate_new.xml";
    std::vector<BoxRow> rows = {
        {"daily_closed", "MainMenu", "", "daily_bonus_box", "message_box_daily_bonus.xml"},
        {"daily_opened", "MainMenu", daily + ":open_bonus;=wait 40", "daily_bonus_box", "message_box_daily_bonus.xml"},
    };
    // The next days' boxes, each due a day after the last was opened, shown
    // as the player changes screens and opened.
    for (size_t day = 2; day <= kDailyPlan.size(); ++day) {
        const std::string screen = day % 2 == 0 ? "Options" : "MainMenu";
        rows.push_back({"daily_opened_" + kDailyPlan[day - 1], screen,
                        "=dismiss;=clock +72000;=cmd - layout " + screen + " none;" + daily + ":open_bonus;=wait 40",
                        "daily_bonus_box", "message_box_daily_bonus.xml"});
    }
    const std::vector<BoxRow> more = {
        {"wheel_before", "Fortune", "=dismiss;=cmd - layout Fortune none", "-", ""},
        {"wheel_spinning", "Fortune", "fortune.xml:spin_free", "-", ""},
        {"wheel_prize", "Fortune", "=wait 800", "shop_bonus_box", "message_box_shop_bonus.xml"},
        {"artifacts_box", "MainGameMenu",
         "=dismiss;=cmd - layout MainGameMenu none;=cmd cur_layout play_episode main_game_3",
         "message_box_artifact_episode", "message_box_artifact_episode.xml"},
        {"no_mana", "MainGameMenu", "message_box/message_box_artifact_episode.xml:right", "message_box",
         "message_box.xml"},
        {"quest_offer", "MainMenu", "=dismiss;=cmd - layout MainMenu none;main_menu.xml:locked", "message_box",
         "message_box.xml"},
        {"quest_bank", "MainMenu", box + ":left", "message_box", "message_box.xml"},
        {"bank", "ShopMoney", box + ":left", "-", ""},
        {"buy_confirm", "ShopMoney", "shop_money.xml:buy_btn", "message_box", "message_box.xml"},
        {"starter_reward", "ShopMoney", box + ":left;=wait 100", "shop_bonus_box", "message_box_shop_bonus.xml"},
        {"first_play", "Groups",
         "=dismiss;=cmd - play_episode main_game_1;=wait 30;=cmd - game_layout;=wait 60", "-", ""},
        // The fifth element of the main game is the count that suggests rating.
        {"rate_box", "Groups", "=react main_game_1 Earth Fire", "rate_box", "message_box_rate_new.xml"},
        {"rate_stars", "Groups", rate + ":star2", "rate_box", "message_box_rate_new.xml"},
        {"rate_feedback", "Groups", rate + ":rate", "rate_feedback_box", "message_box_rate2_new.xml"},
        // Stone, made from the first play's Lava, has the game advertise the
        // locked quest; its "Take a look" offers the quest for mana.
        {"quests_advert", "Groups", "=dismiss;=react main_game_1 Air Lava", "quests_advert_box",
         "message_box_quests_advert.xml"},
        {"quests_advert_offer", "Groups", "message_box/message_box_quests_advert.xml:left", "message_box",
         "message_box.xml"},
        // The element hint fills the spring artifact's slots one by one.
        {"art_complete", "Artifacts",
         "=dismiss;=cmd - layout ArtifactsMenu none;artifacts_menu.xml:slot_0;=cmd cur_layout hint ha_show_ele;"
         "=cmd cur_layout hint ha_show_ele;=cmd cur_layout hint ha_show_ele;=cmd cur_layout submit",
         "art_complete_dlg", ""},
        {"art_share", "Artifacts", "artifacts/art_complete_dlg.xml:share_facebook", "share_box",
         "message_box_share_artifact.xml"},
    };
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

// Every good a daily pack of the bundle can hold is in a pack of the walk's
// plan.
void checkDailyPlanHoldsEveryGood()
{
    TiXmlDocument document;
    const std::string path = kBundle + "/shop/commodities.xml";
    ASSERT_TRUE(document.LoadFile(path.c_str()) && document.RootElement() != nullptr) << path;
    std::set<std::string> daily, planned;
    for (const TiXmlElement* pack = document.RootElement()->FirstChildElement("BonusPack"); pack != nullptr;
         pack = pack->NextSiblingElement("BonusPack")) {
        const char* day = pack->Attribute("day");
        const bool inPlan = std::find(kDailyPlan.begin(), kDailyPlan.end(), pack->Attribute("name")) != kDailyPlan.end();
        for (const TiXmlElement* good = pack->FirstChildElement("Commodity"); good != nullptr;
             good = good->NextSiblingElement("Commodity")) {
            if (day != nullptr && std::atoi(day) > 0)
                daily.insert(good->Attribute("name"));
            if (inPlan)
                planned.insert(good->Attribute("name"));
        }
    }
    EXPECT_FALSE(daily.empty());
    for (const std::string& good : daily)
        EXPECT_NE(planned.count(good), 0u) << "no pack of the box walk's daily plan holds " << good;
}

std::string dailyPlanFile()
{
    std::string plan = "<?xml version=\"1.0\"?>\n<DailyBonusPlan>\n";
    for (const std::string& pack : kDailyPlan)
        plan += "\t<Bonus id=\"" + pack + "\"/>\n";
    return plan + "</DailyBonusPlan>\n";
}

// One program start of the box walk: its rows, the documents' settings and
// what more the program's environment holds.
struct BoxWalk {
    std::vector<BoxRow> rows;
    std::string config;
    std::string env;
    // More options of the program ("--bundle DIR"), "" for none.
    std::string options;
};

BoxWalk menuBoxWalk(TempDir& dir)
{
    // The bank buys from the local test store, whose payments go through at once.
    dir.write("D/host/test_store.txt", "* approve\n");
    dir.write("D/daily_bonus_plan.xml", dailyPlanFile());
    return {boxRows(),
            std::string(kDailyPlanDue) + "showed_intro 1\nsocial_net_daily_bonus_requirement none\nauto_offers_enabled 0\n"
            "auto_action_enable 0\nfirst_visit_shop 1\nfacebook_login_enable 0\n"
            "social_net_messagebox_game_progress_next_show 1000000\n"
            "config_should_suggest_rate_and_review 1\nconfig_when_suggest_rate_and_review {5}\n"
            "mana_for_open_episode 999\nprice_unlock_game_quest_1 900\n",
            "ZEMBLE_ORIN_STORE= ZEMBLE_ORIN_STORE_URL=", ""};
}

// The cloud boxes: the player signs in from the cloud box (against the
// services stub), finds no copy in the cloud, stores one, then, with one
// discovery more, compares the two and is asked before the cloud's copy
// replaces the device's.
std::vector<BoxRow> cloudRows()
{
    const std::string cloud = "message_box/message_box_cloud_sync_";
    const std::string answer = "=wait until cloud 120";
    return {{"cloud_sign_in", "MainMenu", "=dismiss;=cmd - layout MainMenu none;main_menu.xml:cloud",
             "cloud_save_dialog", "message_box_cloud_sync_no_facebook.xml"},
            // Signing in brings its reward first.
            {"cloud_login_reward", "MainMenu", cloud + "no_facebook.xml:facebook_button;=wait until social 120",
             "shop_bonus_box", "message_box_shop_bonus.xml"},
            {"cloud_first", "MainMenu", "message_box/message_box_shop_bonus.xml:middle;" + answer,
             "cloud_save_dialog", "message_box_cloud_sync_no_server.xml"},
            {"cloud_stored", "MainMenu", cloud + "no_server.xml:upload_button;" + answer, "message_box",
             "message_box.xml"},
            {"cloud_compare", "MainMenu", "=dismiss;=react main_game_1 Earth Fire;main_menu.xml:cloud;" + answer,
             "cloud_save_dialog", "message_box_cloud_sync_server.xml"},
            {"cloud_replace_ask", "MainMenu", cloud + "server.xml:download_button", "message_box",
             "message_box.xml"}};
}

BoxWalk cloudBoxWalk(const CloudServicesStub& services)
{
    services.answerTheUserId(4);
    return {cloudRows(),
            "showed_intro 1\nsocial_net_daily_bonus_requirement none\nauto_offers_enabled 0\n"
            "auto_action_enable 0\nfirst_visit_shop 1\nsocial_net_messagebox_game_progress_next_show 1000000\n" +
                CloudServicesStub::cloudSettings(),
            services.env(), ""};
}

// The boxes of rewards and invitations, in a start of their own with the
// login service configured (the stub's) and the rewarded video answering: the
// invitation to connect Facebook as the first screen after the main menu
// appears, the chest of the main menu with its countdown beside the
// showcase's button, then the chest's box and its prize after the video, an
// achievement's box, the puzzle's win, the share box of a reaction's result
// (its Google+ button: the only network both profiles' result screens offer
// here), the main menu's box of a purchase's timed bonus, the bank with that
// bonus and the bank's supersale.
std::vector<BoxRow> rewardRows()
{
    const std::string steam = R"(=cmd - add_message REACTION_RESULT "{\"game\":\"main_game_1\",\"results\":)"
                              R"([{\"name\":\"Steam\",\"new\":false}]}")";
    return {
        {"connect_facebook", "Options", "=cmd - layout Options none", "connect_facebook_box",
         "message_box_connect_facebook.xml"},
        // The chest's offer window open from the start, with its countdown
        // under it, while the showcase's button shows (five to ten seconds
        // after the main menu appears).
        {"chest_countdown", "MainMenu", "=dismiss;=cmd - layout MainMenu none;=wait 600", "-", "",
         {"chest:visible=1", "universe_box:visible=1"}},
        {"chest", "MainMenu", "=dismiss;=cmd - layout MainMenu none;main_menu.xml:chest", "chest_box",
         "message_box_chest.xml"},
        {"chest_prize", "MainMenu", "message_box/message_box_chest.xml:continue;=wait 90", "chest_success_box",
         "message_box_chest_success.xml"},
        {"achievement", "Achievements", "=dismiss;main_menu.xml:achievements;achievements.xml:a701332",
         "achievement_box", "message_box_achievement.xml"},
        // The two reactions that make the puzzle's target.
        {"puzzle_win", "Puzzle",
         "=dismiss;=cmd - play_episode puzzle_1;=wait 30;=cmd - game_layout;=wait 40;=react puzzle_1 Earth Fire;"
         "=react puzzle_1 Air Lava;=cmd - layout MainMenu;=wait 40;=cmd - game_layout;=wait 60",
         "msg_box_puzzle_win", "msg_box_puzzle_win.xml"},
        // Closing the puzzle's win box offers the promotions list's
        // full-screen promotion.
        {"fullscreen_promo", "Puzzle", "message_box/msg_box_puzzle_win.xml:middle", "fullscreen_promo",
         "fullscreen_promo.xml"},
        {"share_reaction", "ReactionResult",
         "=dismiss;=cmd - play_episode main_game_1;=wait 30;=cmd - game_layout;=wait 60;"
         "=react main_game_1 Fire Water;" + steam + ";=cmd - layout ReactionResult none;"
         "reaction_result.xml:googleplus_button",
         "share_reaction_box", "message_box_share_reaction.xml"},
        // A purchase starts a timed bonus on the next product; with the
        // main game's fifteen elements the main menu tells of it.
        {"inapp_bonus", "MainMenu",
         "=dismiss;=react main_game_1 Earth Fire;=react main_game_1 Earth Water;=react main_game_1 Air Fire;"
         "=react main_game_1 Water Water;"
         "=react main_game_1 Energy Sea;=react main_game_1 Earth Life;=react main_game_1 Fire Sea;"
         "=react main_game_1 Air Lava;=react main_game_1 Air Stone;=react main_game_1 Fire Sand;"
         "=react main_game_1 Air Air;=cmd - layout ShopMoney none;shop_money.xml:buy_btn;"
         "message_box/message_box.xml:left;=wait 100;=dismiss;=cmd - layout MainMenu none",
         "inapp_bonus_box", "message_box_inapp_bonus.xml"},
        // The main menu of a player with fifteen elements, which shows the
        // progress badge.
        {"late_menu", "MainMenu", "=dismiss;=cmd - layout Options none;=cmd - layout MainMenu none", "-", ""},
        // The bank after the purchase: the next product's timed bonus.
        {"bank_bonus", "ShopMoney", "=dismiss;=cmd - layout ShopMoney none", "-", ""},
        // With the starter kit bought its place offers the first product,
        // whose buy request (confirmed) the supersale answers with its box.
        {"supersale", "ShopMoney",
         "=dismiss;=cmd - layout ShopMoney none;shop_money.xml:buy_btn;message_box/message_box.xml:left",
         "supersale_box", "message_box_supersale.xml"},
    };
}

// The light edition's boxes, in a start of their own on the sample bundle
// made the free-to-play edition: a player low on mana gets the X2 offer on
// the main menu, whose doubled products the bank then shows with their extra
// mana, and one whose light has run out the light box as the game opens.
std::vector<BoxRow> lightRows()
{
    return {
        {"x2_offer", "MainMenu", "=wait 300", "x2_box", "message_box_inapp_bonus2.xml"},
        // The bank during the offer: its doubled products' extra mana.
        {"bank_x2", "ShopMoney", "=dismiss;=cmd - layout ShopMoney none", "-", ""},
        {"pentagram", "Groups", "=dismiss;=cmd - play_episode main_game_1;=wait 30;=cmd - game_layout;=wait 60",
         "pentagram_box", "message_box_pentagram.xml"},
    };
}

// The bank lists the local test store's products, the doubled ones among
// them.
BoxWalk lightBoxWalk(const std::string& bundle)
{
    return {lightRows(),
            "showed_intro 1\nsocial_net_db_enabled 0\nauto_offers_enabled 1\nauto_action_enable 0\n"
            "first_visit_shop 1\nconfig_should_suggest_rate_and_review 0\nfacebook_login_enable 0\n"
            "social_net_messagebox_game_progress_next_show 1000000\ninitgame_params_mana 50\n"
            "initgame_params_light_power 1\ninitgame_params_light_type 2\nlight_timer 1700000000\n",
            "ZEMBLE_ORIN_STORE= ZEMBLE_ORIN_STORE_URL=", "--bundle " + bundle};
}

// The promotions list the services stub serves: one full-screen promotion
// (its background and logo from the promotion fixtures, its text in the
// player's language).
void serveFullscreenPromotion(const CloudServicesStub& services, const std::string& env)
{
    const std::string files = services.server().url("/files/");
    const std::string text = env.empty() ? "A new world of elements is waiting: play it now!"
                                         : "Новый мир стихий ждёт вас: играйте сейчас!";
    const std::string list =
        R"({"promo":[{"id":21,"promo_type":"fullscreen","vertical_priority":1,"horizontal_priority":1,"content":[)"
        R"({"type":"file","name":"fullscreen_promo_background_image","version":1,"path":")" + files +
        R"(","filename":"promo_square.png"},{"type":"file","name":"fullscreen_promo_logo_image","version":1,"path":")" +
        files + R"(","filename":"promo_main.png"},{"type":"text","name":"body","text":")" + text +
        R"("},{"type":"url","name":"promo_link","url":"https://promo.example/vask","platform":"ios","store":"apple",)"
        R"("game_type":"full","game_id":"vask"}]}]})";
    std::string quoted;
    for (char c : list)
        quoted += c == '"' ? std::string("\\\"") : std::string(1, c);
    services.server().post("/control", R"({"server": {"get_promo": {"body": ")" + quoted + R"("}}})");
}

BoxWalk rewardBoxWalk(TempDir& dir, const CloudServicesStub& services, const std::string& env)
{
    serveFullscreenPromotion(services, env);
    // The bank buys from the local test store, whose payments go through at once.
    dir.write("D/host/test_store.txt", "* approve\n");
    return {rewardRows(),
            "showed_intro 1\nsocial_net_db_enabled 0\nauto_offers_enabled 0\n"
            "first_visit_shop 1\nconfig_should_suggest_rate_and_review 0\nfacebook_login_enable 1\n"
            "social_net_google_plus_login_enable 1\nsocial_net_messagebox_game_progress_next_show 0\n"
            "social_net_messagebox_game_progress_threshold 1000000\nauto_action_enable 1\n"
            "messagebox_inapp_bonus_show 1\nauto_offers_minPrior_enabled 1\n",
            services.env() + " ZEMBLE_ORIN_REWARDED_VIDEO=ok ZEMBLE_ORIN_STORE= ZEMBLE_ORIN_STORE_URL=", ""};
}

// The falling-element mini-game's board: where a finger drops a piece (a
// short drag down in the board's left part, under the queue).
Point dropPoint(const std::string& aspect)
{
    TiXmlDocument document;
    const std::string path = kBundle + "/aspect/" + aspect + "/zuzaverur.xml";
    const TiXmlElement* board = document.LoadFile(path.c_str()) && document.RootElement() != nullptr
                                    ? document.RootElement()->FirstChildElement("ZuzavErur")
                                    : nullptr;
    double x = 0, y = 0, w = 0;
    if (board != nullptr) {
        board->Attribute("x", &x);
        board->Attribute("y", &y);
        board->Attribute("width", &w);
    }
    return Point{static_cast<float>(x + w / 5), static_cast<float>(y + 40)};
}

// One step of `count` drops at the board's left part, as a player drags
// pieces down one after the other.
std::string dropsStep(const std::string& aspect, int count)
{
    const Point from = dropPoint(aspect);
    const Point to{from.x, from.y + 60};
    std::string step = "=wait 1";
    for (int i = 0; i < count; ++i)
        step += "\ndown " + at(from) + "\nwait 1\nmove " + at(to) + "\nwait 1\nup " + at(to) + "\nwait 8";
    return step;
}

// The game's own boxes, in a start of their own: the falling-element
// mini-game's three help frames, one after the other (a tap in the board
// moves on; the second, which points at the bonus target, with the target
// whose name takes the most lines), then the game played (pieces
// dropped in one column) to its next level's box and, played on, to its end
// box; then the planet's mission: two reactions of the main game bring one,
// whose box the planet's first slot opens, and making its target completes
// it, which the planet tells with its congratulation box; last, back in the
// mini-game, pieces stacked on its board.
std::vector<BoxRow> gameRows(const std::string& aspect)
{
    const Point board = layoutCentre(aspect, "zuzaverur.xml", "zuzaverur");
    const std::string tap = "=tap " + at(board) + "\nwait 5";
    // A target announced as the game announces it: Volcano, whose name
    // takes two lines on the tablet, and Electricity, the sample's longest
    // (three lines in Russian).
    auto announce = [](const std::string& element) {
        return "=event e_mt_bonus_ele {\"element\":{\"name\":\"" + element +
               "\",\"frame\":\"transparency\",\"size\":{\"slotSize\":true}},\"text\":{\"id\":\"score\","
               "\"msg\":\"150\"}}";
    };
    const std::string target = announce("Volcano");
    const std::vector<std::string> helping = {"zuzaverur:tutorial=1"};
    return {
        {"minigame_help", "ZuzavErur", "=dismiss;=cmd - layout ZuzavErur", "-", "", helping},
        {"minigame_help_target", "ZuzavErur", tap + ";" + announce("Electricity"), "-", "",
         {"zuzaverur:tutorial=1", "e_mt_bonus_ele:element=Electricity"}},
        {"minigame_help_floor", "ZuzavErur", tap, "-", "", helping},
        {"minigame_level", "ZuzavErur", tap + ";" + dropsStep(aspect, 20), "msg_box_orin", "msg_box_orin.xml"},
        {"minigame_end", "ZuzavErur", "message_box/msg_box_orin.xml:middle;" + dropsStep(aspect, 60),
         "message_box_minigame_end", "message_box_minigame_end.xml"},
        {"mission", "Planet",
         "message_box/message_box_minigame_end.xml:middle;=cmd - layout MainMenu none;"
         "=react main_game_1 Fire Water;=react main_game_1 Earth Fire;=cmd - play_episode main_game_1;=wait 30;"
         "=cmd - game_layout;=wait 60;groups.xml:planet;=wait 600;planet_screen.xml:slot_0",
         "message_box_mission", "message_box_mission.xml"},
        // The runs repeat exactly, and the mission they bring wants Life.
        {"mission_done", "Planet",
         "message_box/message_box_mission.xml:middle;planet_screen.xml:back;=react main_game_1 Air Fire;"
         "=react main_game_1 Water Water;=react main_game_1 Energy Sea;groups.xml:planet;=wait 1200",
         "message_box_mission_congratulation", "message_box_mission_congratulation.xml"},
        // Back to the mini-game, last, so that the rows before keep their
        // runs: its board with pieces stacked in its left part.
        {"minigame_board", "ZuzavErur",
         "=dismiss;=cmd - layout ZuzavErur;" + dropsStep(aspect, 8) + ";" + target + ";=wait 2", "-", ""},
    };
}

BoxWalk gameBoxWalk(const std::string& aspect)
{
    return {gameRows(aspect),
            "showed_intro 1\nsocial_net_db_enabled 0\nauto_offers_enabled 0\nauto_action_enable 0\n"
            "first_visit_shop 1\nsocial_net_messagebox_game_progress_next_show 1000000\n"
            "config_should_suggest_rate_and_review 0\nfacebook_login_enable 0\n",
            "", ""};
}

// The named widgets of a layout file, its root's first.
std::vector<std::string> namesOfLayout(const std::string& aspect, const std::string& file)
{
    std::vector<std::string> names;
    TiXmlDocument document;
    const std::string path = kBundle + "/aspect/" + aspect + "/message_box/" + file;
    if (!document.LoadFile(path.c_str()) || document.RootElement() == nullptr)
        return names;
    std::function<void(const TiXmlElement*)> add = [&](const TiXmlElement* e) {
        if (e->Attribute("name") != nullptr && *e->Attribute("name") != '\0')
            names.push_back(e->Attribute("name"));
        for (const TiXmlElement* child = e->FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
            if (std::string(child->Value()) != "Properties" && std::string(child->Value()) != "State")
                add(child);
    };
    add(document.RootElement());
    return names;
}

// What of the message box layout `file` the dump's overlay lacks: the box's
// name, then the names of its widgets; "" when the box shown is that file's.
std::string missingOfLayout(const std::string& dump, const std::string& aspect, const std::string& file)
{
    const std::vector<std::string> names = namesOfLayout(aspect, file);
    if (names.empty())
        return "no layout " + file;
    std::set<std::string> shown;
    for (const Item& item : readItems(dump, currentOf(dump)))
        if (item.overlay)
            shown.insert(item.name);
    std::string missing;
    for (const std::string& name : names)
        if (shown.count(name) == 0)
            missing += (missing.empty() ? "" : " ") + name;
    return missing;
}

// One run of the box walk; what its rows show goes to `shown`.
void runBoxWalk(const std::string& profile, const std::string& env, const std::string& name, TempDir& dir,
                const BoxWalk& walk, Shown& shown)
{
    const std::string aspect = profile == "tablet" ? "1024x768" : "320x568";
    const std::string documents = dir.file("D");
    dir.write("D/config.txt", walk.config);
    const std::vector<BoxRow>& rows = walk.rows;
    // ZEMBLE_BOX_SHOTS=FOLDER keeps a screenshot and a dump of each row there, to look at.
    const char* shotsFolder = std::getenv("ZEMBLE_BOX_SHOTS");
    const std::string shots = shotsFolder != nullptr ? shotsFolder : "";
    std::string script = "wait " + std::to_string(kSettle) + "\n";
    for (size_t i = 0; i < rows.size(); ++i) {
        script += stepLines(aspect, rows[i].reach) + "dump " + dir.file("box_" + std::to_string(i) + ".txt") + "\n";
        if (!shots.empty()) {
            const std::string shot = shots + "/" + profile + (env.empty() ? "_en_" : "_ru_") + rows[i].name;
            script += "screenshot " + shot + ".png\ndump " + shot + ".txt\n";
        }
    }
    dir.write("s.txt", script + "quit\n");
    const auto start = std::chrono::steady_clock::now();
    ProgramRun run = runProgram(dir, "--headless --profile " + profile + " --fixed-step 20 --clock-start 1700000000 "
                                     "--documents " + documents + " --script " + dir.file("s.txt") + " " +
                                     walk.options,
                                walk.env + " " + env);
    const auto seconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count() / 1000.0;
    std::printf("%s box walk %s%s: %zu rows in %.1f s\n", name.c_str(), profile.c_str(),
                env.empty() ? "" : " (Russian)", rows.size(), seconds);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
    const std::set<std::string> keys = localisationKeys(env.empty() ? "EN" : "RU");
    const std::string language = env.empty() ? "" : " (Russian)";
    for (size_t i = 0; i < rows.size(); ++i) {
        const BoxRow& row = rows[i];
        const std::string where = profile + language + " " + row.name;
        const std::string dump = TempDir::read(dir.file("box_" + std::to_string(i) + ".txt"));
        ASSERT_FALSE(dump.empty()) << where << ": no dump";
        EXPECT_EQ(currentOf(dump), row.screen) << where << ": not on its screen after " << row.reach;
        EXPECT_EQ(shownBox(dump), row.box) << where << ": not its box after " << row.reach;
        if (!row.layout.empty()) {
            EXPECT_EQ(missingOfLayout(dump, aspect, row.layout), "") << where << ": not the box of " << row.layout;
        }
        for (const std::string& holds : row.holds)
            EXPECT_TRUE(dumpHolds(dump, holds)) << where << ": no widget shows " << holds << " after " << row.reach;
        addShown(shown, row.name, dump, currentOf(dump));
        for (const auto& [widget, what] : findings(dump, currentOf(dump), keys))
            if (!known(kKnown, whoOf(profile, env), row.name, widget, what))
                ADD_FAILURE() << where << " " << widget << " " << what;
    }
}

// The cloud run has a services stub of its own, with no copy stored yet.
void walkBoxes(const std::string& profile, const std::string& env)
{
    checkDailyPlanHoldsEveryGood();
    Shown shown;
    {
        TempDir dir;
        runBoxWalk(profile, env, "menu", dir, menuBoxWalk(dir), shown);
    }
    {
        TempDir dir;
        const CloudServicesStub services(dir);
        ASSERT_TRUE(services.running());
        runBoxWalk(profile, env, "cloud", dir, cloudBoxWalk(services), shown);
    }
    checkKnownFindingsMatched(whoOf(profile, env), kKnown, shown);
}

void walkGameBoxes(const std::string& profile, const std::string& env)
{
    Shown shown;
    {
        TempDir dir;
        runBoxWalk(profile, env, "game", dir, gameBoxWalk(profile == "tablet" ? "1024x768" : "320x568"), shown);
    }
    checkKnownFindingsMatched(whoOf(profile, env), kKnown, shown);
}

void walkRewardBoxes(const std::string& profile, const std::string& env)
{
    Shown shown;
    {
        TempDir dir;
        const CloudServicesStub services(dir);
        ASSERT_TRUE(services.running());
        runBoxWalk(profile, env, "reward", dir, rewardBoxWalk(dir, services, env), shown);
    }
    {
        TempDir dir;
        const std::string bundle = f2pBundle(dir);
        ASSERT_FALSE(bundle.empty());
        runBoxWalk(profile, env, "light", dir, lightBoxWalk(bundle), shown);
    }
    checkKnownFindingsMatched(whoOf(profile, env), kKnown, shown);
}

// ---- what the box walks cover

// Message box layouts no box walk opens, with the reason ("*" for either
// profile, as kNotWalked).
struct NotOpened {
    std::string where;
    std::string why;
};

const std::vector<NotOpened> kBoxesNotOpened = {
    {"* message_box_cloud_sync_no_steam_connect.xml",
     "a Steam cloud box: only the main menu's \"cloud_steam\" button opens it, and the sample's menus have none"},
    {"* message_box_cloud_sync_no_server_steam.xml",
     "a Steam cloud box: only the main menu's \"cloud_steam\" button opens it, and the sample's menus have none"},
    {"* message_box_cloud_sync_server_steam.xml",
     "a Steam cloud box: only the main menu's \"cloud_steam\" button opens it, and the sample's menus have none"},
    {"* message_box_action_bank.xml",
     "the sale's notification box: this platform's in-app manager never allows a sale box (its switch "
     "answers no), so no sale is offered in one"},
    {"* message_box_action_shop.xml",
     "the sale's notification box: this platform's in-app manager never allows a sale box (its switch "
     "answers no), so no sale is offered in one"},
    {"* message_box_connect_googleplus.xml",
     "the Google+ invitation needs the device's game network, which the desktop has none of"},
    {"* message_box_debug_cheat.xml",
     "the debug actions' configuration viewer (a 1 x 1 host for its list), there only with ZEMBLE_ORIN_DEBUG_CHEATS: "
     "not a box a player meets"},
};

void checkBoxCoverage(const std::string& profile)
{
    const std::string aspect = profile == "tablet" ? "1024x768" : "320x568";
    std::set<std::string> opened;
    for (const std::vector<BoxRow>& rows : {boxRows(), cloudRows(), rewardRows(), lightRows(), gameRows(aspect)})
        for (const BoxRow& row : rows)
            if (!row.layout.empty())
                opened.insert(row.layout);
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(kBundle + "/aspect/" + aspect + "/message_box"))
        if (entry.path().extension() == ".xml")
            files.insert(entry.path().filename().string());
    ASSERT_FALSE(files.empty()) << aspect;
    std::set<std::string> listed;
    for (const NotOpened& entry : kBoxesNotOpened) {
        const size_t space = entry.where.find(' ');
        const std::string who = entry.where.substr(0, space);
        const std::string file = entry.where.substr(space + 1);
        if (who != "*" && who != profile)
            continue;
        EXPECT_NE(files.count(file), 0u) << profile << ": " << file << " is listed but is no message box layout";
        EXPECT_EQ(opened.count(file), 0u) << profile << ": " << file << " is listed but a box walk opens it";
        listed.insert(file);
    }
    for (const std::string& file : opened)
        EXPECT_NE(files.count(file), 0u) << profile << ": a row opens " << file << ", which " << aspect << " lacks";
    for (const std::string& file : files)
        if (opened.count(file) == 0 && listed.count(file) == 0)
            ADD_FAILURE() << profile << ": message_box/" << file << " is neither opened by a box walk nor listed "
                          << "with its reason";
}

} // namespace screen_check
