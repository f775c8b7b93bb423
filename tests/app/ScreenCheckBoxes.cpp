#include "ScreenCheckBoxes.h"

#include "CloudServicesStub.h"
#include "ScreenCheck.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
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
// the first reaction reaches the count that suggests rating the game; the
// element hints assemble the first artifact. The cloud boxes take a run of
// their own against the services stub.
struct BoxRow {
    // The row's name, which the known findings name where a screen stands.
    std::string name;
    // The screen under the box.
    std::string screen;
    // Steps as a Screen's `reach` ("FILE:BUTTON" taps, "=LINE" script lines).
    std::string reach;
    // The box shown ("dialogs current=NAME"), "-" for none.
    std::string box;
};

std::vector<BoxRow> boxRows()
{
    const std::string daily = "message_box/message_box_daily_bonus.xml";
    const std::string box = "message_box/message_box.xml";
    const std::string rate = "message_box/message_box_rate_new.xml";
    return {
        {"daily_closed", "MainMenu", "", "daily_bonus_box"},
        {"daily_opened", "MainMenu", daily + ":open_bonus;=wait 40", "daily_bonus_box"},
        {"wheel_before", "Fortune", "=dismiss;=cmd - layout Fortune none", "-"},
        {"wheel_spinning", "Fortune", "fortune.xml:spin_free", "-"},
        {"wheel_prize", "Fortune", "=wait 800", "shop_bonus_box"},
        {"artifacts_box", "MainGameMenu",
         "=dismiss;=cmd - layout MainGameMenu none;=cmd cur_layout play_episode main_game_3", "message_box_artifact_episode"},
        {"no_mana", "MainGameMenu", "message_box/message_box_artifact_episode.xml:right", "message_box"},
        {"quest_offer", "MainMenu", "=dismiss;=cmd - layout MainMenu none;main_menu.xml:locked", "message_box"},
        {"quest_bank", "MainMenu", box + ":left", "message_box"},
        {"bank", "ShopMoney", box + ":left", "-"},
        {"buy_confirm", "ShopMoney", "shop_money.xml:buy_btn", "message_box"},
        {"starter_reward", "ShopMoney", box + ":left;=wait 100", "shop_bonus_box"},
        {"first_play", "Groups",
         "=dismiss;=cmd - play_episode main_game_1;=wait 30;=cmd - game_layout;=wait 60", "-"},
        // The fifth element of the main game is the count that suggests rating.
        {"rate_box", "Groups", "=react main_game_1 Earth Fire", "rate_box"},
        {"rate_stars", "Groups", rate + ":star2", "rate_box"},
        {"rate_feedback", "Groups", rate + ":rate", "rate_feedback_box"},
        // The element hint fills the spring artifact's slots one by one.
        {"art_complete", "Artifacts",
         "=dismiss;=cmd - layout ArtifactsMenu none;artifacts_menu.xml:slot_0;=cmd cur_layout hint ha_show_ele;"
         "=cmd cur_layout hint ha_show_ele;=cmd cur_layout hint ha_show_ele;=cmd cur_layout submit",
         "art_complete_dlg"},
        {"art_share", "Artifacts", "artifacts/art_complete_dlg.xml:share_facebook", "share_box"},
    };
}

// One program start of the box walk: its rows, the documents' settings and
// what more the program's environment holds.
struct BoxWalk {
    std::vector<BoxRow> rows;
    std::string config;
    std::string env;
};

BoxWalk menuBoxWalk(TempDir& dir)
{
    // The bank buys from the local test store, whose payments go through at once.
    dir.write("D/host/test_store.txt", "* approve\n");
    return {boxRows(),
            "showed_intro 1\nsocial_net_daily_bonus_requirement none\nauto_offers_enabled 0\n"
            "auto_action_enable 0\nfirst_visit_shop 1\nfacebook_login_enable 0\n"
            "social_net_messagebox_game_progress_next_show 1000000\n"
            "config_should_suggest_rate_and_review 1\nconfig_when_suggest_rate_and_review {5}\n"
            "mana_for_open_episode 999\nprice_unlock_game_quest_1 900\n",
            "ZEMBLE_ORIN_STORE= ZEMBLE_ORIN_STORE_URL="};
}

// The cloud boxes: the player signs in from the cloud box (against the
// services stub), finds no copy in the cloud, stores one, then, with one
// discovery more, compares the two and is asked before the cloud's copy
// replaces the device's.
BoxWalk cloudBoxWalk(const CloudServicesStub& services)
{
    services.answerTheUserId(4);
    const std::string cloud = "message_box/message_box_cloud_sync_";
    const std::string answer = "=wait until cloud 120";
    return {{{"cloud_sign_in", "MainMenu", "=dismiss;=cmd - layout MainMenu none;main_menu.xml:cloud",
              "cloud_save_dialog"},
             // Signing in brings its reward first.
             {"cloud_login_reward", "MainMenu", cloud + "no_facebook.xml:facebook_button;=wait until social 120",
              "shop_bonus_box"},
             {"cloud_first", "MainMenu", "message_box/message_box_shop_bonus.xml:middle;" + answer,
              "cloud_save_dialog"},
             {"cloud_stored", "MainMenu", cloud + "no_server.xml:upload_button;" + answer, "message_box"},
             {"cloud_compare", "MainMenu", "=dismiss;=react main_game_1 Earth Fire;main_menu.xml:cloud;" + answer,
              "cloud_save_dialog"},
             {"cloud_replace_ask", "MainMenu", cloud + "server.xml:download_button", "message_box"}},
            "showed_intro 1\nsocial_net_daily_bonus_requirement none\nauto_offers_enabled 0\n"
            "auto_action_enable 0\nfirst_visit_shop 1\nsocial_net_messagebox_game_progress_next_show 1000000\n" +
                CloudServicesStub::cloudSettings(),
            services.env()};
}

// One run of the box walk; what its rows show goes to `shown`.
void runBoxWalk(const std::string& profile, const std::string& env, const std::string& name, TempDir& dir,
                const BoxWalk& walk, Shown& shown)
{
    const std::string aspect = profile == "tablet" ? "1024x768" : "320x568";
    const std::string documents = dir.file("D");
    dir.write("D/config.txt", walk.config);
    const std::vector<BoxRow>& rows = walk.rows;
    // ZEMBLE_BOX_SHOTS=FOLDER keeps a screenshot of each row there, to look at.
    const char* shotsFolder = std::getenv("ZEMBLE_BOX_SHOTS");
    const std::string shots = shotsFolder != nullptr ? shotsFolder : "";
    std::string script = "wait " + std::to_string(kSettle) + "\n";
    for (size_t i = 0; i < rows.size(); ++i) {
        script += stepLines(aspect, rows[i].reach) + "dump " + dir.file("box_" + std::to_string(i) + ".txt") + "\n";
        if (!shots.empty())
            script += "screenshot " + shots + "/" + profile + (env.empty() ? "_en_" : "_ru_") + rows[i].name + ".png\n";
    }
    dir.write("s.txt", script + "quit\n");
    const auto start = std::chrono::steady_clock::now();
    ProgramRun run = runProgram(dir, "--headless --profile " + profile + " --fixed-step 20 --clock-start 1700000000 "
                                     "--documents " + documents + " --script " + dir.file("s.txt"),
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
        addShown(shown, row.name, dump, currentOf(dump));
        for (const auto& [widget, what] : findings(dump, currentOf(dump), keys))
            if (!known(kKnown, whoOf(profile, env), row.name, widget, what))
                ADD_FAILURE() << where << " " << widget << " " << what;
    }
}

// The cloud run has a services stub of its own, with no copy stored yet.
void walkBoxes(const std::string& profile, const std::string& env)
{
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
} // namespace screen_check
