// The promotions against the services stub, then without it: the list and its
// picture fetched and kept, the main menu's banner showing that picture and
// opening its link when tapped, the featured banner beside it; and, with the
// server gone, the same banner from what was kept and the games showcase
// leading to a game's page. The banner's picture fits its frame on both
// profiles.
#include "ProgramSupport.h"
#include "platform/host/PngImage.h"
#include "support/HttpTestServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

namespace {

// One "main_menu" promotion (id 12) whose picture, "promo_main.png" (or
// another) version 3, the stub serves from the promotion fixtures.
std::string mainMenuList(const std::string& files, const std::string& picture = "promo_main.png")
{
    return R"({"promo":[{"id":12,"promo_type":"main_menu","vertical_priority":1,"horizontal_priority":1,"content":[)"
           R"({"type":"file","name":"main_menu_promo_image","version":3,"path":")" +
           files + R"(","filename":")" + picture + R"("},)"
           R"({"type":"url","name":"promo_link","url":"https://promo.example/vask","platform":"ios","store":"apple",)"
           R"("game_type":"full","game_id":"vask"}]}]})";
}

std::string jsonString(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else
            out += c;
    }
    return out + "\"";
}

// The documents folder "D" of a player past the intro, the bonuses kept quiet.
std::string quietDocuments(const TempDir& dir)
{
    dir.write("D/config.txt", "showed_intro 1\n");
    quietBonuses(dir.file("D"));
    return dir.file("D");
}

ProgramRun runPromotions(const TempDir& dir, const std::string& documents, const std::string& script,
                         const std::string& server, const std::string& profile = "tablet")
{
    dir.write("s.txt", script);
    return runProgram(dir,
                      "--headless --fixed-step 20 --profile " + profile + " --documents " + documents + " --trace " +
                          documents + "/t.txt --script " + dir.file("s.txt"),
                      "ZEMBLE_ORIN_SERVER_URL=" + server);
}

// The colour of the screenshot's pixel at a design point of a screen
// `designWidth` points wide (the tablet's 1024 by default: one pixel a point).
bool pixelAt(const std::string& path, float x, float y, int rgb[3], float designWidth = 1024.0f)
{
    PngImage shot;
    if (!shot.load(path))
        return false;
    const float scale = static_cast<float>(shot.width) / designWidth;
    const size_t px = static_cast<size_t>(x * scale);
    const size_t py = static_cast<size_t>(y * scale);
    if (px >= shot.width || py >= shot.height)
        return false;
    const size_t p = (py * shot.width + px) * 4;
    for (int i = 0; i < 3; ++i)
        rgb[i] = shot.rgba[p + i];
    return true;
}

struct Frame {
    float x = 0, y = 0, width = 0, height = 0;
};

// The "frame=" of a dump line; false when it has none.
bool frameOf(const std::string& line, Frame& frame)
{
    return std::sscanf(dumpField(line, "frame").c_str(), "%f,%f,%f,%f", &frame.x, &frame.y, &frame.width,
                       &frame.height) == 4;
}

bool near(const int rgb[3], const int want[3])
{
    for (int i = 0; i < 3; ++i)
        if (std::abs(rgb[i] - want[i]) > 12)
            return false;
    return true;
}

} // namespace

TEST(PromotionsProgramTest, BannerOnlineThenFromTheKeptFilesOffline)
{
    TempDir dir;
    const std::string d = quietDocuments(dir);

    auto server = std::make_unique<HttpTestServer>("services_stub.py");
    ASSERT_TRUE(server->running());
    const std::string stub = server->url("");
    // The start reply hands over the packaged featured list.
    const std::string featuredList = TempDir::read(kBundle + "/featured/feature.xml");
    ASSERT_NE(featuredList.find("local1"), std::string::npos);
    server->post("/control", R"({"server":{"get_promo":{"body":)" + jsonString(mainMenuList(server->url("/files/"))) +
                                 R"(},"start_game":{"body":)" + jsonString(featuredList) + "}}}");

    // Online: the list and the picture arrive, the banner slides in.
    ProgramRun online = runPromotions(dir, d,
                                      "wait 250\ndump " + d + "/a.txt\nscreenshot " + d + "/online.png\nwait 5\nquit\n",
                                      stub);
    ASSERT_EQ(online.code, 0) << online.err;
    EXPECT_NE(server->get("/log/server").find("\"get_promo\""), std::string::npos) << server->get("/log/server");
    EXPECT_NE(server->log().find("/files/promo_main.png"), std::string::npos) << server->log();
    const std::string served = TempDir::read(BuildPaths::sourceDir() + "/tests/fixtures/promotions/promo_main.png");
    ASSERT_FALSE(served.empty());
    EXPECT_EQ(TempDir::read(d + "/promo_resources/12/3/promo_main.png"), served);
    const std::string settings = TempDir::read(d + "/promo_manager_settings.json");
    EXPECT_NE(settings.find("\"id\":12"), std::string::npos) << settings;

    const std::string a = TempDir::read(d + "/a.txt");
    const std::string promo = widgetLine(a, "promo");
    EXPECT_EQ(dumpField(promo, "visible"), "1") << promo;
    EXPECT_EQ(dumpField(promo, "item"), "12") << promo;
    const std::string featured = widgetLine(a, "featured");
    EXPECT_NE(featured.find("FeaturedImage"), std::string::npos) << a;
    // "web1"'s picture is at an address no test reaches: "local1" shows.
    EXPECT_EQ(dumpField(featured, "banner"), "local1") << featured;
    EXPECT_NE(TempDir::read(d + "/feature.xml").find("id=\"local1\""), std::string::npos);
    float x = 0, y = 0;
    ASSERT_TRUE(dumpCentre(a, "promo", x, y)) << a;
    int rgb[3] = {0, 0, 0};
    ASSERT_TRUE(pixelAt(d + "/online.png", x, y, rgb));
    // The fixture's flat teal.
    EXPECT_NEAR(rgb[0], 20, 10);
    EXPECT_NEAR(rgb[1], 160, 10);
    EXPECT_NEAR(rgb[2], 150, 10);

    // A tap on the banner opens its link and counts the click.
    std::ostringstream tap;
    tap << "wait 250\ntap " << x << " " << y << "\nwait 5\nquit\n";
    ProgramRun tapped = runPromotions(dir, d, tap.str(), stub);
    ASSERT_EQ(tapped.code, 0) << tapped.err;
    const std::string trace = TempDir::read(d + "/t.txt");
    EXPECT_NE(trace.find("device open https://promo.example/vask"), std::string::npos) << trace;
    EXPECT_NE(trace.find("stat promo_2_0_main_menu_promo_click link=https%3A%2F%2Fpromo.example%2Fvask"
                         "&promo_target_platform=ios"),
              std::string::npos)
        << trace;

    // Offline: the request fails with one line, the kept list and picture show;
    // the showcase entry then leads to the games' panels.
    server.reset();
    float ex = 0, ey = 0;
    ASSERT_TRUE(dumpCentre(a, "universe_open", ex, ey)) << a;
    const std::string toShowcase = "wait 250\ntap " + at(Point{ex, ey}) + "\nwait 30\n";
    ProgramRun offline =
        runPromotions(dir, d, "wait 250\ndump " + d + "/c.txt\n" + toShowcase + "dump " + d + "/u.txt\nquit\n", stub);
    ASSERT_EQ(offline.code, 0) << offline.err;
    size_t failures = 0;
    for (const std::string& line : lines(offline.err + offline.out))
        failures += line.find("promotions: the list request") != std::string::npos;
    EXPECT_EQ(failures, 1u) << offline.err;
    EXPECT_EQ(TempDir::read(d + "/promo_manager_settings.json"), settings);
    const std::string c = TempDir::read(d + "/c.txt");
    EXPECT_EQ(dumpField(widgetLine(c, "promo"), "visible"), "1") << c;
    EXPECT_EQ(dumpField(widgetLine(c, "promo"), "item"), "12") << c;
    EXPECT_EQ(dumpField(widgetLine(c, "featured"), "banner"), "local1") << c;

    // A game's banner opens its page, filled from the packaged showcase list.
    const std::string u = TempDir::read(d + "/u.txt");
    EXPECT_EQ(dumpField(widgetLine(u, "uni_game1"), "visible"), "1") << u;
    float bx = 0, by = 0;
    ASSERT_TRUE(dumpCentre(u, "baner", bx, by)) << u;
    ProgramRun game = runPromotions(dir, d,
                                    toShowcase + "tap " + at(Point{bx, by}) + "\nwait 30\ndump " + d +
                                        "/g.txt\nscreenshot " + d + "/game.png\nquit\n",
                                    stub);
    ASSERT_EQ(game.code, 0) << game.err;
    const std::string g = TempDir::read(d + "/g.txt");
    EXPECT_NE(g.find("switcher state=0 current=UniverseGame "), std::string::npos) << g;
    EXPECT_EQ(dumpText(childWidgetLine(g, "desc_1col", "desc1")), "Zemble Orin") << g;
    float lx = 0, ly = 0;
    ASSERT_TRUE(dumpCentre(g, "logo_up", lx, ly)) << g;
    // The game's picture, "/universe/logo_orin.png", at the top of its page.
    ASSERT_TRUE(pixelAt(d + "/game.png", lx, ly, rgb));
    EXPECT_NEAR(rgb[0], 170, 4);
    EXPECT_NEAR(rgb[1], 110, 4);
    EXPECT_NEAR(rgb[2], 220, 4);
}

// Whatever size the server's picture has, the main menu's banner shows it
// inside the banner's frame, keeping its proportions, centred: the phone's
// 56 x 72 frame with the 2:1 teal picture, the tablet's 240 x 120 frame with a
// square orange one. Nothing of it is drawn outside the frame.
TEST(PromotionsProgramTest, TheBannersPictureFitsItsFrame)
{
    struct Case {
        const char* profile;
        const char* picture;
        float aspect;
        Frame frame;
        float designWidth;
        int rgb[3];
    };
    const Case cases[] = {
        {"phone", "promo_main.png", 2.0f, {4, 104, 56, 72}, 320.0f, {20, 160, 150}},
        {"tablet", "promo_square.png", 1.0f, {112, 600, 240, 120}, 1024.0f, {230, 120, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        TempDir dir;
        const std::string d = quietDocuments(dir);
        HttpTestServer server("services_stub.py");
        ASSERT_TRUE(server.running());
        server.post("/control", R"({"server":{"get_promo":{"body":)" +
                                    jsonString(mainMenuList(server.url("/files/"), c.picture)) + "}}}");
        ProgramRun run = runPromotions(dir, d, "wait 250\ndump " + d + "/a.txt\nscreenshot " + d + "/a.png\nquit\n",
                                       server.url(""), c.profile);
        ASSERT_EQ(run.code, 0) << run.err;
        const std::string a = TempDir::read(d + "/a.txt");
        const std::string promo = widgetLine(a, "promo");
        ASSERT_EQ(dumpField(promo, "visible"), "1") << a;
        Frame banner, image;
        ASSERT_TRUE(frameOf(promo, banner)) << promo;
        ASSERT_TRUE(frameOf(childWidgetLine(a, "promo", "promo_image"), image)) << a;
        // The banner keeps the frame its layout gives it.
        EXPECT_FLOAT_EQ(banner.x, c.frame.x);
        EXPECT_FLOAT_EQ(banner.y, c.frame.y);
        EXPECT_FLOAT_EQ(banner.width, c.frame.width);
        EXPECT_FLOAT_EQ(banner.height, c.frame.height);
        // The picture: inside, of its own proportions, as large as fits, centred.
        EXPECT_GE(image.x, -0.5f);
        EXPECT_GE(image.y, -0.5f);
        EXPECT_LE(image.x + image.width, banner.width + 0.5f);
        EXPECT_LE(image.y + image.height, banner.height + 0.5f);
        ASSERT_GT(image.height, 0.0f);
        EXPECT_NEAR(image.width / image.height, c.aspect, 0.02f);
        EXPECT_TRUE(std::fabs(image.width - banner.width) < 0.5f || std::fabs(image.height - banner.height) < 0.5f)
            << image.width << "x" << image.height;
        EXPECT_NEAR(image.x + image.width / 2, banner.width / 2, 0.5f);
        EXPECT_NEAR(image.y + image.height / 2, banner.height / 2, 0.5f);

        // Drawn there: the picture's colour in its middle, not beside it
        // inside the frame, nor outside the frame where the picture at its own
        // size would reach.
        int rgb[3] = {0, 0, 0};
        const std::string shot = d + "/a.png";
        ASSERT_TRUE(pixelAt(shot, banner.x + image.x + image.width / 2, banner.y + image.y + image.height / 2, rgb,
                            c.designWidth));
        EXPECT_TRUE(near(rgb, c.rgb)) << rgb[0] << "," << rgb[1] << "," << rgb[2];
        const float besideX = image.x > 1.0f ? image.x / 2 : banner.width / 2;
        const float besideY = image.y > 1.0f ? image.y / 2 : banner.height / 2;
        ASSERT_TRUE(pixelAt(shot, banner.x + besideX, banner.y + besideY, rgb, c.designWidth));
        EXPECT_FALSE(near(rgb, c.rgb)) << "beside the picture";
        ASSERT_TRUE(pixelAt(shot, banner.x + banner.width + 16, banner.y + banner.height / 2, rgb, c.designWidth));
        EXPECT_FALSE(near(rgb, c.rgb)) << "outside the frame";
    }
}

// A completed quest offers the fullscreen promotion when one is ready: the
// list with its background and logo is fetched in a first start, then the
// quest is bought, played to its last element ("Treasure") and completed by
// its episode, and the promotion's box comes up over the game.
TEST(PromotionsProgramTest, ACompletedQuestShowsTheReadyFullscreenPromotion)
{
    TempDir dir;
    const std::string d = quietDocuments(dir);
    HttpTestServer server("services_stub.py");
    ASSERT_TRUE(server.running());
    const std::string files = server.url("/files/");
    const std::string list =
        R"({"promo":[{"id":21,"promo_type":"fullscreen","vertical_priority":1,"horizontal_priority":1,"content":[)"
        R"({"type":"file","name":"fullscreen_promo_background_image","version":1,"path":")" + files +
        R"(","filename":"promo_square.png"},{"type":"file","name":"fullscreen_promo_logo_image","version":1,"path":")" +
        files + R"(","filename":"promo_main.png"}]}]})";
    server.post("/control", R"({"server":{"get_promo":{"body":)" + jsonString(list) + "}}}");
    ProgramRun fetched = runPromotions(dir, d, "wait 250\nquit\n", server.url(""));
    ASSERT_EQ(fetched.code, 0) << fetched.err;
    for (const char* picture : {"promo_square.png", "promo_main.png"})
        ASSERT_FALSE(TempDir::read(d + "/promo_resources/21/1/" + picture).empty()) << picture << "\n" << server.log();

    const std::string yes = at(layoutCentre("1024x768", "message_box/message_box.xml", "left"));
    std::string script = "wait 12\nevent quest_unlock {\"game\":\"quest_1\"}\nwait 30\ntap " + yes +
                         "\nwait 30\ncmd - play_episode quest_1\nwait 30\ncmd - game_layout\nwait 60\n";
    for (const char* pair : {"Water Water", "Earth Fire", "Air Lava", "Fire Stone", "Earth Water", "Plant Plant",
                             "Sea Tree", "Air Metal", "Earth Sea", "Boat Island"})
        script += std::string("react quest_1 ") + pair + "\n";
    ProgramRun played = runPromotions(dir, d, script + "wait 60\ndump " + d + "/done.txt\nquit\n", server.url(""));
    ASSERT_EQ(played.code, 0) << played.err;
    const std::string trace = TempDir::read(d + "/t.txt");
    EXPECT_EQ(missingInOrder(trace, {"react quest_1 Boat Island made Treasure", "event event_game_complete quest_1",
                                     "stat promo_2_0_fullscreen_promo_shown"}),
              "")
        << trace;
    const std::string done = TempDir::read(d + "/done.txt");
    EXPECT_NE(done.find("dialogs state=0 current=fullscreen_promo "), std::string::npos) << done;
}
