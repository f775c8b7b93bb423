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

struct ShowcaseStep {
    ProgramRun run;
    std::string dump;
    std::string trace;
};

// One run on the documents folder "D": `script` then a dump and a screenshot.
ShowcaseStep showcaseRun(const TempDir& dir, const std::string& profile, const std::string& script,
                         const std::string& shot)
{
    const std::string docs = dir.file("D");
    dir.write("s.txt", script + "dump " + dir.file("dump.txt") + "\nscreenshot " + dir.file(shot) + "\nquit\n");
    ShowcaseStep step;
    step.run = runProgram(dir, "--headless --profile " + profile + " --fixed-step 20 --bundle " + kBundle +
                                   " --documents " + docs + " --trace " + docs + "/t.txt --script " +
                                   dir.file("s.txt"));
    step.dump = TempDir::read(dir.file("dump.txt"));
    step.trace = TempDir::read(docs + "/t.txt");
    return step;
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

        ShowcaseStep menu = showcaseRun(dir, profile, "wait 30\n", "menu_" + profile + ".png");
        ASSERT_EQ(menu.run.code, 0) << menu.run.err;
        const std::string entry = widgetLine(menu.dump, "universe_entry");
        ASSERT_NE(entry.find("ZembleUniverseController"), std::string::npos) << menu.dump;
        EXPECT_EQ(dumpField(entry, "visible"), "1") << entry;
        EXPECT_NE(widgetLine(menu.dump, "universe_box").find(" state=0"), std::string::npos) << menu.dump;
        float ex = 0, ey = 0;
        ASSERT_TRUE(dumpCentre(menu.dump, "universe_open", ex, ey));

        const std::string toShowcase = "wait 30\ntap " + at(Point{ex, ey}) + "\nwait 30\n";
        ShowcaseStep showcase = showcaseRun(dir, profile, toShowcase, "universe_" + profile + ".png");
        ASSERT_EQ(showcase.run.code, 0) << showcase.run.err;
        EXPECT_NE(switcherLine(showcase.dump).find("current=Universe "), std::string::npos) << showcase.dump;
        EXPECT_EQ(dumpField(widgetLine(showcase.dump, "uni_game1"), "visible"), "1") << showcase.dump;
        float bx = 0, by = 0;
        ASSERT_TRUE(dumpCentre(showcase.dump, "baner", bx, by));

        ShowcaseStep game = showcaseRun(dir, profile, toShowcase + "tap " + at(Point{bx, by}) + "\nwait 30\n",
                                        "game_" + profile + ".png");
        ASSERT_EQ(game.run.code, 0) << game.run.err;
        EXPECT_NE(switcherLine(game.dump).find("current=UniverseGame "), std::string::npos) << game.dump;
        EXPECT_NE(traceLine(game.trace, "event event_open_game_universe zembleorin"), std::string::npos)
            << game.trace;
        EXPECT_EQ(dumpText(childWidgetLine(game.dump, "desc_1col", "desc1")), "Zemble Orin") << game.dump;

        // The game's picture fills the top of its page.
        float lx = 0, ly = 0;
        ASSERT_TRUE(dumpCentre(game.dump, "logo_up", lx, ly));
        PngImage shot;
        ASSERT_TRUE(shot.load(dir.file("game_" + profile + ".png")));
        const float scale = profile == "phone" ? 2.0f : 1.0f;
        const std::vector<int> logo = showcasePixel(shot, lx, ly, scale);
        EXPECT_NEAR(logo[0], 170, 4);
        EXPECT_NEAR(logo[1], 110, 4);
        EXPECT_NEAR(logo[2], 220, 4);
    }
}
