// Group buttons from a layout in the desktop program: pictures, halos in
// portrait layouts only, captions, and a silent click.
#include "ProgramSupport.h"
#include "support/BuildPaths.h"
#include "platform/host/PngImage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct GroupsRun {
    int code = -1;
    std::string err;
    std::string dump;
    std::string trace;
    PngImage shot;
};

// The bundle as symbolic links, the widget fixtures as "test/..." in both aspect folders.
GroupsRun runGroups(const std::string& profile)
{
    TempDir dir;
    const std::string bundle = dir.file("bundle");
    std::string ignored;
    runCommand("cp -rs " + BuildPaths::bundleDir() + " " + bundle, ignored);
    for (const char* aspect : {"1024x768", "320x568"})
        std::filesystem::create_directory_symlink((BuildPaths::fixturesDir() + "/ui/layouts"),
                                                  bundle + "/aspect/" + aspect + "/test");
    // The centre of "fire" (40, 200, 57.6, 57.6).
    dir.write("s.txt", "wait 12\ndump " + dir.file("d.txt") + "\nscreenshot " + dir.file("s.png") +
                           "\ntap 68.8 228.8\nwait 2\nquit\n");
    ProgramRun program = runProgram(dir, "--headless --bundle " + bundle + " --documents " + dir.file("D") +
                                             " --profile " + profile + " --overlay test/groups.xml --trace " +
                                             dir.file("t.txt") + " --script " + dir.file("s.txt"));
    GroupsRun run;
    run.code = program.code;
    run.err = program.err + program.out;
    run.dump = TempDir::read(dir.file("d.txt"));
    run.trace = TempDir::read(dir.file("t.txt"));
    run.shot.load(dir.file("s.png"));
    return run;
}

struct Rgb {
    int r = 0, g = 0, b = 0;
};

Rgb pixelAt(const PngImage& image, int x, int y)
{
    const size_t at = (static_cast<size_t>(y) * image.width + static_cast<size_t>(x)) * 4;
    return Rgb{image.rgba[at], image.rgba[at + 1], image.rgba[at + 2]};
}

// The share of the pixels in the band between `inner` and `outer` design
// units outside a design rectangle that differ clearly from the background
// colour `background`.
double bandShare(const PngImage& image, const Rgb& background, float x, float y, float w, float h, float inner,
                 float outer, float scale)
{
    int differing = 0;
    int count = 0;
    for (int py = static_cast<int>((y - outer) * scale); py < static_cast<int>((y + h + outer) * scale); ++py) {
        for (int px = static_cast<int>((x - outer) * scale); px < static_cast<int>((x + w + outer) * scale); ++px) {
            const float dx = px / scale, dy = py / scale;
            const bool insideInner = dx > x - inner && dx < x + w + inner && dy > y - inner && dy < y + h + inner;
            if (insideInner || px < 0 || py < 0 || px >= static_cast<int>(image.width) ||
                py >= static_cast<int>(image.height))
                continue;
            const Rgb p = pixelAt(image, px, py);
            differing += std::abs(p.r - background.r) + std::abs(p.g - background.g) + std::abs(p.b - background.b) > 60;
            ++count;
        }
    }
    return count > 0 ? static_cast<double>(differing) / count : 0.0;
}

} // namespace

TEST(GroupButtonsProgram, PortraitButtonsShowPicturesHalosAndCaptions)
{
    GroupsRun portrait = runGroups("phone");
    ASSERT_EQ(portrait.code, 0) << portrait.err;
    const std::string fire = widgetLine(portrait.dump, "fire");
    const std::string water = widgetLine(portrait.dump, "water");
    EXPECT_NE(fire.find(" GroupImage name="), std::string::npos) << portrait.dump;
    EXPECT_NE(fire.find("group=Fire badge=- halo=1"), std::string::npos) << fire;
    EXPECT_NE(water.find("group=Water badge=- halo=1"), std::string::npos) << water;
    EXPECT_EQ(dumpField(fire, "frame"), "40,200,57.6,57.6") << fire;

    // The tap is a click: the interaction is announced, without a click sound.
    EXPECT_NE(portrait.trace.find("event e_user_interaction "), std::string::npos) << portrait.trace;
    EXPECT_EQ(portrait.trace.find("sound click"), std::string::npos) << portrait.trace;

    // 640 x 1136 pixels for a 320 x 568 design.
    ASSERT_EQ(portrait.shot.width, 640u);
    const float scale = 2.0f;
    GroupsRun landscape = runGroups("tablet");
    ASSERT_EQ(landscape.code, 0) << landscape.err;
    EXPECT_NE(widgetLine(landscape.dump, "fire").find("halo=0"), std::string::npos) << landscape.dump;
    EXPECT_NE(widgetLine(landscape.dump, "water").find("halo=0"), std::string::npos) << landscape.dump;
    ASSERT_GT(landscape.shot.width, 0u);

    // Each button shows its group's picture: a pixel of its group colour near
    // the middle of the picture's top half.
    auto colourNear = [&](float x, float y, float w) {
        const Rgb p = pixelAt(portrait.shot, static_cast<int>((x + w / 2) * scale), static_cast<int>((y + w / 4) * scale));
        return p;
    };
    const Rgb firePixel = colourNear(40, 200, 57.6f);
    const Rgb waterPixel = colourNear(200, 200, 43.2f);
    EXPECT_GT(firePixel.r, firePixel.b) << firePixel.r << "," << firePixel.g << "," << firePixel.b;
    EXPECT_GT(waterPixel.b, waterPixel.r) << waterPixel.r << "," << waterPixel.g << "," << waterPixel.b;

    // Halo pixels around "Fire", fewer around "Water" (half the opacity);
    // none in landscape layouts. The background is a flat colour near the corner.
    const Rgb background = pixelAt(portrait.shot, 8, 8);
    const double fireBand = bandShare(portrait.shot, background, 40, 200, 57.6f, 57.6f, 1.0f, 12.0f, scale);
    const double waterBand = bandShare(portrait.shot, background, 200, 200, 43.2f, 43.2f, 1.0f, 9.0f, scale);
    EXPECT_GT(fireBand, 0.3) << fireBand;
    EXPECT_LT(waterBand, fireBand) << waterBand;
    const Rgb flat = pixelAt(landscape.shot, 4, 4);
    const double noHalo = bandShare(landscape.shot, flat, 40, 200, 57.6f, 57.6f, 1.0f, 12.0f, 1.0f);
    EXPECT_LT(noHalo, 0.05) << noHalo;

    // Caption text pixels in each caption rectangle (light text on the picture).
    for (const auto& [x, w] : {std::pair{40.0f, 57.6f}, std::pair{200.0f, 43.2f}}) {
        const float cx = x + 3, cy = 200 + w * 2 / 3 - 3, cw = w - 4, ch = w / 8 + 4;
        int differing = 0;
        const Rgb reference = pixelAt(portrait.shot, static_cast<int>((cx + 1) * scale), static_cast<int>((cy + 1) * scale));
        for (int py = static_cast<int>(cy * scale); py < static_cast<int>((cy + ch) * scale); ++py)
            for (int px = static_cast<int>(cx * scale); px < static_cast<int>((cx + cw) * scale); ++px) {
                const Rgb p = pixelAt(portrait.shot, px, py);
                differing += std::abs(p.r - reference.r) + std::abs(p.g - reference.g) + std::abs(p.b - reference.b) > 90;
            }
        EXPECT_GT(differing, 10) << x;
    }
}
