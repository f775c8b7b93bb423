// The promotions against the services stub, then without it: the list and its
// picture fetched and kept, the main menu's banner showing that picture and
// opening its link when tapped, the featured banner beside it; and, with the
// server gone, the same banner from what was kept and the games showcase
// leading to a game's page.
#include "ProgramSupport.h"
#include "platform/host/PngImage.h"
#include "support/HttpTestServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace {

// One "main_menu" promotion (id 12) whose picture, "promo_main.png" version 3,
// the stub serves from the promotion fixtures.
std::string mainMenuList(const std::string& files)
{
    return R"({"promo":[{"id":12,"promo_type":"main_menu","vertical_priority":1,"horizontal_priority":1,"content":[)"
           R"({"type":"file","name":"main_menu_promo_image","version":3,"path":")" +
           files + R"(","filename":"promo_main.png"},)"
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

ProgramRun runPromotions(const TempDir& dir, const std::string& documents, const std::string& script,
                         const std::string& server)
{
    dir.write("s.txt", script);
    return runProgram(dir,
                      "--headless --fixed-step 20 --documents " + documents + " --trace " + documents +
                          "/t.txt --script " + dir.file("s.txt"),
                      "ZEMBLE_ORIN_SERVER_URL=" + server);
}

// The colour of the screenshot's pixel at a design point of the tablet (one
// pixel a point).
bool pixelAt(const std::string& path, float x, float y, int rgb[3])
{
    PngImage shot;
    if (!shot.load(path))
        return false;
    const size_t p = (static_cast<size_t>(y) * shot.width + static_cast<size_t>(x)) * 4;
    for (int i = 0; i < 3; ++i)
        rgb[i] = shot.rgba[p + i];
    return true;
}

} // namespace

TEST(PromotionsProgramTest, BannerOnlineThenFromTheKeptFilesOffline)
{
    TempDir dir;
    const std::string d = dir.file("D");
    dir.write("D/config.txt", "showed_intro 1\n");
    quietBonuses(d);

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
