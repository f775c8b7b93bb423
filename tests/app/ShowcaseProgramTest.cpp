// The games showcase in the desktop program: from the main menu's showcase
// entry to the games' panels, and from a game's banner to its page, on the
// tablet and the phone.
#include "ProgramSupport.h"
#include "platform/host/PngImage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The design screen of each profile, the layouts' folder.
std::string showcaseAspect(const std::string& profile)
{
    return profile == "phone" ? "320x568" : "1024x768";
}

std::string switcherLine(const std::string& dump)
{
    for (const std::string& line : lines(dump))
        if (line.rfind("switcher ", 0) == 0)
            return line;
    return "";
}

std::vector<int> showcasePixel(const PngImage& image, float x, float y, float scale)
{
    const size_t at = (static_cast<size_t>(y * scale) * image.width + static_cast<size_t>(x * scale)) * 4;
    return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2]};
}

} // namespace

TEST(ShowcaseProgram, TheMenuLeadsToTheShowcaseAndAGamePage)
{
    for (const std::string profile : {"tablet", "phone"}) {
        SCOPED_TRACE(profile);
        TempDir dir;
        quietBonuses(dir.file("D"));
        // The showcase entry and a game's banner stand where their layouts
        // put them (checked against the dumps): one run walks the menu, the
        // showcase and the game's page.
        const Point open = layoutCentre(showcaseAspect(profile), "main_menu.xml", "universe_open");
        const Point banner = layoutCentre(showcaseAspect(profile), "universe.xml", "baner");
        const std::string docs = dir.file("D");
        const std::string shot = "game_" + profile + ".png";
        dir.write("s.txt", "wait 30\ndump " + dir.file("menu.txt") + "\ntap " + at(open) + "\nwait 30\ndump " +
                               dir.file("showcase.txt") + "\ntap " + at(banner) + "\nwait 30\ndump " +
                               dir.file("game.txt") + "\nscreenshot " + dir.file(shot) + "\nquit\n");
        const ProgramRun run = runProgram(dir, "--headless --profile " + profile + " --fixed-step 20 --bundle " +
                                                   kBundle + " --documents " + docs + " --trace " + docs +
                                                   "/t.txt --script " + dir.file("s.txt"));
        ASSERT_EQ(run.code, 0) << run.err;

        const std::string menu = TempDir::read(dir.file("menu.txt"));
        const std::string entry = widgetLine(menu, "universe_entry");
        ASSERT_NE(entry.find("ZembleUniverseController"), std::string::npos) << menu;
        EXPECT_EQ(dumpField(entry, "visible"), "1") << entry;
        EXPECT_NE(widgetLine(menu, "universe_box").find(" state=0"), std::string::npos) << menu;
        ASSERT_TRUE(dumpCentreIs(menu, "universe_open", open)) << menu;

        const std::string showcase = TempDir::read(dir.file("showcase.txt"));
        EXPECT_NE(switcherLine(showcase).find("current=Universe "), std::string::npos) << showcase;
        EXPECT_EQ(dumpField(widgetLine(showcase, "uni_game1"), "visible"), "1") << showcase;
        ASSERT_TRUE(dumpCentreIs(showcase, "baner", banner)) << showcase;

        const std::string game = TempDir::read(dir.file("game.txt"));
        const std::string trace = TempDir::read(docs + "/t.txt");
        EXPECT_NE(switcherLine(game).find("current=UniverseGame "), std::string::npos) << game;
        EXPECT_NE(traceLine(trace, "event event_open_game_universe zembleorin"), std::string::npos) << trace;
        EXPECT_EQ(dumpText(childWidgetLine(game, "desc_1col", "desc1")), "Zemble Orin") << game;

        // The game's picture fills the top of its page.
        float lx = 0, ly = 0;
        ASSERT_TRUE(dumpCentre(game, "logo_up", lx, ly));
        PngImage picture;
        ASSERT_TRUE(picture.load(dir.file(shot)));
        const float scale = profile == "phone" ? 2.0f : 1.0f;
        const std::vector<int> logo = showcasePixel(picture, lx, ly, scale);
        EXPECT_NEAR(logo[0], 170, 4);
        EXPECT_NEAR(logo[1], 110, 4);
        EXPECT_NEAR(logo[2], 220, 4);
    }
}
