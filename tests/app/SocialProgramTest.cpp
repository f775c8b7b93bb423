// A statistics event and the Facebook sign-in of the running program against
// the services stub and its Graph stand-in, the browser a fake desktop tool:
// what reaches the server, what is kept, and that no token, secret or
// signature reaches the trace, the error output or the queue file. And where
// the game offers Facebook, with and without a login service.
#include "ProgramSupport.h"
#include "core/Json.h"
#include "platform/host/HostTwitterComposer.h"
#include "platform/host/PngImage.h"
#include "support/HttpTestServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The box the dialog queue shows ("dialogs current=NAME", "-" for none).
std::string shownDialog(const std::string& dump)
{
    for (const std::string& line : lines(dump))
        if (line.rfind("dialogs ", 0) == 0)
            return dumpField(line, "current");
    return "";
}

} // namespace

TEST(SocialProgramTest, StatisticsAndTheFacebookSignIn)
{
    ::setenv("ZEMBLE_ORIN_SECRET_KEY", kTestSecretKey, 1);
    HttpTestServer server("services_stub.py");
    ::unsetenv("ZEMBLE_ORIN_SECRET_KEY");
    ASSERT_TRUE(server.running());
    TempDir dir;
    const std::string bin = dir.file("bin");
    ::mkdir(bin.c_str(), 0700);
    const std::string tool = BuildPaths::sourceDir() + "/tests/servers/fake_tool.sh";
    (void)!::symlink(tool.c_str(), (bin + "/xdg-open").c_str());
    const std::string d = dir.file("D");
    dir.write("s.txt", "wait 20\nstat STAT_TEST \"a b\"\ncmd - social_connect facebook\nwait 100000\n");
    const char* path = std::getenv("PATH");
    const std::string env = std::string("TZ=UTC FAKE_TOOL_FETCH=1 PATH=") + bin + ":" + (path != nullptr ? path : "") +
                            " ZEMBLE_ORIN_SECRET_KEY=" + kTestSecretKey + " ZEMBLE_ORIN_SERVER_URL=" + server.url("") +
                            " ZEMBLE_ORIN_LOGIN_URL=" + server.url("/login") +
                            " ZEMBLE_ORIN_GRAPH_URL=" + server.url("/graph/");
    pid_t program = startProgram(dir, "--headless --fixed-step 50 --documents " + d + " --trace " + d +
                                          "/t.txt --script " + dir.file("s.txt"),
                                 env);
    ASSERT_GT(program, 0);
    const bool done = waitFor(
        [&] {
            const std::string log = server.get("/log/server");
            return log.find("event=STAT_TEST&amount=a%2520b") != std::string::npos &&
                   log.find("\"path\": \"me\"") != std::string::npos &&
                   log.find("\"path\": \"oauth/access_token\"") != std::string::npos &&
                   !configValue(TempDir::read(d + "/config.txt"), "social_net_FaceBookToken").empty();
        },
        120);
    killProgram(program);
    ASSERT_TRUE(done) << server.get("/log/server") << TempDir::read(d + "/t.txt");

    std::string token;
    std::istringstream log(server.get("/log/server"));
    for (std::string line; std::getline(log, line);) {
        Json entry(line);
        if (entry.get("command").asString() == "stat" &&
            entry.get("query").asString().find("&event=STAT_TEST&") != std::string::npos) {
            EXPECT_TRUE(entry.get("sig_ok").asBool()) << line;
        }
        if (entry.get("path").asString() == "me")
            token = entry.get("query").asString().substr(std::string("access_token=").size());
    }
    ASSERT_FALSE(token.empty());
    const std::string stored = configValue(TempDir::read(d + "/config.txt"), "social_net_FaceBookToken");
    EXPECT_TRUE(stored == token || stored == "LONG-TOKEN") << stored;

    const std::string trace = TempDir::read(d + "/t.txt");
    EXPECT_EQ(missingInOrder(trace, {"stat STAT_TEST a%20b", "event event_social_net_connection_success facebook"}), "")
        << trace;
    for (const std::string& file : {d + "/t.txt", dir.file("stderr.txt"), d + "/statistics.xml"}) {
        const std::string text = TempDir::read(file);
        EXPECT_EQ(text.find(token), std::string::npos) << file;
        EXPECT_EQ(text.find("LONG-TOKEN"), std::string::npos) << file;
        EXPECT_EQ(text.find("5f0c8e2a9b7d4c1e6a3f8b2d7e9c4a10"), std::string::npos) << file;
        EXPECT_EQ(text.find("sig="), std::string::npos) << file;
    }
}

// Both sign-ins, then a share of Fire from the encyclopedia to both networks:
// the Facebook post goes first, then the tweet composer opens over the game
// and is closed by the back key. The screen's centres come from a first run's
// dump (tablet): Fire in the list, the pane's "twitter" button, the share
// box's "left" (yes). Going to the background queues the close event, which a
// second run sends.
TEST(SocialProgramTest, TheTweetComposerOverTheEncyclopedia)
{
    ::setenv("ZEMBLE_ORIN_SECRET_KEY", kTestSecretKey, 1);
    HttpTestServer server("services_stub.py");
    ::unsetenv("ZEMBLE_ORIN_SECRET_KEY");
    ASSERT_TRUE(server.running());
    server.post("/control", R"({"username": "zo_player"})");
    TempDir dir;
    const std::string bin = dir.file("bin");
    ::mkdir(bin.c_str(), 0700);
    const std::string tool = BuildPaths::sourceDir() + "/tests/servers/fake_tool.sh";
    (void)!::symlink(tool.c_str(), (bin + "/xdg-open").c_str());
    const std::string d = dir.file("D");
    ::mkdir(d.c_str(), 0700);
    // The share buttons show where the configuration does not hide them.
    dir.write("D/config.txt", "social_net_config_hidden 0\n");
    dir.write("s.txt", "wait 20\n"
                       "stat STAT_TEST \"a b\"\n"
                       "cmd - social_connect facebook\n"
                       "wait until social 60\n"
                       // The connection's reward box.
                       "wait 20\n"
                       "key back\n"
                       "wait 20\n"
                       "cmd - social_connect twitter\n"
                       "wait until social 60\n"
                       "cmd - layout Encyclopedia\n"
                       "wait 20\n"
                       "tap 40 360\n"
                       "wait 10\n"
                       "tap 544 208\n"
                       "wait 20\n"
                       "tap 436 524\n"
                       "wait 20\n"
                       "wait until social 60\n"
                       "dump " + d + "/a.txt\n"
                       "screenshot " + d + "/tweet.png\n"
                       "key back\n"
                       "focus lost\n"
                       "wait 5\n"
                       "quit\n");
    dir.write("again.txt", "wait 40\nquit\n");
    const char* path = std::getenv("PATH");
    const std::string env = std::string("TZ=UTC FAKE_TOOL_FETCH=1 PATH=") + bin + ":" + (path != nullptr ? path : "") +
                            " ZEMBLE_ORIN_SECRET_KEY=" + kTestSecretKey + " ZEMBLE_ORIN_SERVER_URL=" + server.url("") +
                            " ZEMBLE_ORIN_LOGIN_URL=" + server.url("/login") +
                            " ZEMBLE_ORIN_GRAPH_URL=" + server.url("/graph/") +
                            " ZEMBLE_ORIN_TWITTER_LOGIN_URL=" + server.url("/login") +
                            " ZEMBLE_ORIN_TWITTER_API_URL=" + server.url("/twitter/");
    const std::string args = "--headless --fixed-step 50 --documents " + d + " --trace " + d + "/t.txt --script ";
    ProgramRun run = runProgram(dir, args + dir.file("s.txt"), env);
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string trace = TempDir::read(d + "/t.txt");
    // Connecting Facebook grants the sample's "facebook_login" pack.
    EXPECT_EQ(missingInOrder(trace, {"stat STAT_TEST a%20b", "event event_social_net_connection_success facebook",
                                     "stat STAT_MANA_REWARD_RECEIVED", "event event_social_net_connection_success twitter"}),
              "")
        << trace;

    const std::string dump = TempDir::read(d + "/a.txt");
    EXPECT_NE(dump.find("\n  tweet state=open\n"), std::string::npos) << dump;
    // Drawn over everything: the composer's light box in the middle of the
    // dimmed screen, dark words on its title line.
    PngImage shot;
    ASSERT_TRUE(shot.load(d + "/tweet.png"));
    auto grey = [&](size_t x, size_t y) { return shot.rgba[(y * shot.width + x) * 4 + 1]; };
    const size_t cx = shot.width / 2;
    const size_t top = (shot.height - static_cast<size_t>(HostTwitterComposer::kHeight)) / 2;
    EXPECT_GT(grey(cx, shot.height / 2), 230);
    EXPECT_LT(grey(20, 20), 100);
    size_t dark = 0;
    for (size_t x = cx - 40; x < cx + 40; ++x)
        for (size_t y = top + 14; y < top + 34; ++y)
            dark += grey(x, y) < 100 ? 1 : 0;
    EXPECT_GT(dark, 20u);

    // The close event waits in the queue file; a second run sends it.
    EXPECT_NE(TempDir::read(d + "/statistics.xml").find("STAT_APPLICATION_CLOSE"), std::string::npos);
    ProgramRun again = runProgram(dir, args + dir.file("again.txt"), env);
    ASSERT_EQ(again.code, 0) << again.err;
    const bool sent = waitFor([&] { return server.get("/log/server").find("STAT_APPLICATION_CLOSE") != std::string::npos; }, 10);
    EXPECT_TRUE(sent);

    bool statTest = false, me = false, feed = false;
    std::istringstream log(server.get("/log/server"));
    for (std::string line; std::getline(log, line);) {
        Json entry(line);
        if (entry.get("command").asString() == "stat" &&
            entry.get("query").asString().find("&event=STAT_TEST&amount=a%2520b") != std::string::npos) {
            statTest = true;
            EXPECT_TRUE(entry.get("sig_ok").asBool()) << line;
        }
        me = me || entry.get("path").asString() == "me";
        feed = feed || entry.get("path").asString() == "me/feed";
        // The composer was closed: nothing was tweeted.
        EXPECT_NE(entry.get("path").asString(), "1.1/statuses/update.json");
    }
    EXPECT_TRUE(statTest && me && feed) << server.get("/log/server");
    EXPECT_FALSE(configValue(TempDir::read(d + "/config.txt"), "social_net_FaceBookToken").empty());
    // Neither network's token (the stub's are "TOKEN-…" and "LONG-TOKEN"), nor
    // the secret, nor a signature reaches the trace, the error output or the queue file.
    for (const std::string& file : {d + "/t.txt", dir.file("stderr.txt"), d + "/statistics.xml"}) {
        const std::string text = TempDir::read(file);
        EXPECT_EQ(text.find("TOKEN-"), std::string::npos) << file;
        EXPECT_EQ(text.find("LONG-TOKEN"), std::string::npos) << file;
        EXPECT_EQ(text.find("5f0c8e2a9b7d4c1e6a3f8b2d7e9c4a10"), std::string::npos) << file;
        EXPECT_EQ(text.find("sig="), std::string::npos) << file;
    }
}

// Every place that offers Facebook asks whether the device offers it, which
// here means a login service is configured: the invitation on entering the
// wheel, the options' check, the artifact description's share button, the
// share box's switch, the cloud box's sign-in, the encyclopedia's share
// button, the reaction result's share button and its share box's switch, and
// the shop's free bonus for a like checked through Facebook. Without one none
// of them shows (another network of a share box still does), and the cloud box
// says why its sign-in is missing; with one each shows as before. Both profiles.
TEST(SocialProgramTest, FacebookIsOfferedOnlyWithALoginService)
{
    for (const char* profile : {"tablet", "phone"}) {
        for (bool login : {false, true}) {
            SCOPED_TRACE(std::string(profile) + (login ? " with a login service" : " without one"));
            const std::string aspect = aspectOf(profile);
            TempDir dir;
            const std::string d = dir.file("D");
            // The boxes that come by themselves stay away, the Facebook
            // invitation aside (it may show from six discoveries on); the cloud
            // is on.
            dir.write("D/config.txt", "social_net_db_enabled 0\nauto_offers_enabled 0\nauto_action_enable 0\n"
                                      "first_visit_shop 1\nconfig_should_suggest_rate_and_review 0\n"
                                      "social_net_google_plus_login_enable 0\nsocial_net_cloud_enabled 1\n"
                                      "shop_bonus_3 {\"type\":\"facebook\",\"action\":\"checked\","
                                      "\"uri\":\"facebook\",\"id\":\"day1_pack1\"}\n");
            dir.write("D/artifacts_save.xml", "<Artifacts>\n\t<Artifact id=\"art_spring\">\n\t\t<Opened>1</Opened>\n"
                                              "\t\t<Available>1</Available>\n\t</Artifact>\n</Artifacts>\n");
            auto file = [&](const char* name) { return dir.file(std::string(name) + ".txt"); };
            std::string script = "wait 12\nreact main_game_1 Earth Fire\nreact main_game_1 Water Water\n"
                                 "react main_game_1 Fire Air\ncmd - layout Fortune\nwait 40\ndump " +
                                 file("wheel") + "\n";
            if (login)
                script += "key back\nwait 20\n";
            script += "cmd - layout Options crossfade\nwait 40\ndump " + file("options") +
                      "\ncmd - layout ArtifactsMenu\nwait 40\ntap " +
                      at(layoutCentre(aspect, "artifacts_menu.xml", "slot_0")) + "\nwait 40\ndump " +
                      file("desc") +
                      // What the description's share buttons send.
                      "\ncmd cur_sublayout share googleplus\ncmd cur_layout share googleplus\nwait 40\ndump " +
                      file("share") + "\nkey back\nwait 20\ncmd - layout MainMenu\nwait 40\ntap " +
                      at(layoutCentre(aspect, "main_menu.xml", "cloud")) + "\nwait 40\ndump " + file("cloud") +
                      "\ntap " +
                      at(layoutCentre(aspect, "message_box/message_box_cloud_sync_no_facebook.xml",
                                      "upload_button_gray")) +
                      "\nwait 40\ndump " + file("info") +
                      "\ndismiss\nwait 20\ncmd - layout Encyclopedia\nwait 40\ndump " + file("encyclopedia") +
                      // The last reaction's result, with its sources (the tablet's
                      // button needs them), and its share box.
                      "\n" +
                      R"(cmd - add_message REACTION_RESULT "{\"game\":\"main_game_1\",)"
                      R"(\"sources\":[\"Fire\",\"Water\"],\"results\":[{\"name\":\"Steam\",\"new\":false}]}")"
                      "\ncmd - layout ReactionResult\nwait 40\ndump " +
                      file("result") + "\ncmd cur_layout share\nwait 40\ndump " + file("reaction_share") +
                      "\ndismiss\nwait 20\ncmd - layout Shop\nwait 40\ndump " + file("shop") + "\nquit\n";
            dir.write("s.txt", script);
            ProgramRun run = runProgram(dir,
                                        std::string("--headless --fixed-step 20 --profile ") + profile +
                                            " --documents " + d + " --trace " + d + "/t.txt --script " +
                                            dir.file("s.txt"),
                                        login ? "ZEMBLE_ORIN_LOGIN_URL=http://127.0.0.1:9/login" : "");
            ASSERT_EQ(run.code, 0) << run.err;
            const std::string shown = login ? "1" : "0";

            // The wheel comes up alone, or with the invitation over it.
            const std::string wheel = TempDir::read(file("wheel"));
            EXPECT_NE(wheel.find("current=Fortune "), std::string::npos) << wheel;
            EXPECT_EQ(shownDialog(wheel), login ? "connect_facebook_box" : "-") << wheel;
            EXPECT_EQ(widgetLine(wheel, "connect_facebook_box").empty(), !login) << wheel;

            const std::string options = TempDir::read(file("options"));
            std::string check;
            for (const std::string& line : lines(options))
                if (line.find("JCheckButton name=\"facebook\"") != std::string::npos)
                    check = line;
            EXPECT_EQ(dumpField(check, "visible"), shown) << options;

            const std::string desc = TempDir::read(file("desc"));
            EXPECT_EQ(dumpField(childWidgetLine(desc, "share_widget", "facebook_button"), "visible"), shown) << desc;
            EXPECT_EQ(dumpField(childWidgetLine(desc, "share_widget", "googleplus_button"), "visible"), "1") << desc;

            const std::string share = TempDir::read(file("share"));
            EXPECT_EQ(shownDialog(share), "share_box") << share;
            EXPECT_EQ(dumpField(childWidgetLine(share, "share_box", "facebook_button"), "visible"), shown) << share;
            EXPECT_EQ(dumpField(childWidgetLine(share, "share_box", "googleplus_button"), "state"), "ON") << share;

            const std::string cloud = TempDir::read(file("cloud"));
            EXPECT_EQ(shownDialog(cloud), "cloud_save_dialog") << cloud;
            EXPECT_EQ(dumpField(childWidgetLine(cloud, "cloud_save_dialog", "facebook_button"), "visible"), shown)
                << cloud;
            EXPECT_EQ(dumpText(childWidgetLine(cloud, "cloud_save_dialog", "cloud_unknown")),
                      login ? "Sign in to see your cloud save."
                            : "The cloud save needs a sign-in, which this device does not offer.")
                << cloud;
            // The places by widget name: the Facebook control, and where a
            // box offers more, another network that stays.
            struct Place {
                const char* dump;
                const char* screen;
                const char* parent;
                const char* widget;
                bool facebook;
            };
            const Place places[] = {
                {"encyclopedia", "Encyclopedia", "header", "facebook", true},
                {"result", "ReactionResult", "share_container", "facebook_button", true},
                {"reaction_share", "ReactionResult", "share_reaction_box", "facebook_button", true},
                {"reaction_share", "ReactionResult", "share_reaction_box", "googleplus_button", false},
            };
            for (const Place& place : places) {
                const std::string dump = TempDir::read(file(place.dump));
                EXPECT_NE(dump.find(std::string("current=") + place.screen + " "), std::string::npos) << dump;
                const std::string line = childWidgetLine(dump, place.parent, place.widget);
                EXPECT_EQ(dumpField(line, "visible"), place.facebook ? shown : "1")
                    << place.parent << "/" << place.widget << "\n" << dump;
            }
            EXPECT_EQ(shownDialog(TempDir::read(file("reaction_share"))), "share_reaction_box");
            // The free bonus for a like checked through Facebook.
            const std::string shop = TempDir::read(file("shop"));
            bool like = false;
            for (const std::string& line : lines(shop))
                like = like || (dumpText(line) == "Like our page" && dumpField(line, "visible") == "1");
            EXPECT_EQ(like, login) << shop;

            // The gray upload button explains what the cloud needs.
            const std::string info = TempDir::read(file("info"));
            EXPECT_NE(info.find(login ? "text=\"Sign in with Facebook to use the cloud save.\""
                                      : "text=\"The cloud save needs a sign-in, which this device does not offer.\""),
                      std::string::npos)
                << info;
        }
    }
}
