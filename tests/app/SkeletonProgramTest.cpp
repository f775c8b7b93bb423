// The sample skeleton in the desktop program: the walk plays, the arm swings
// on screen, and the keyed footsteps reach the trace.
#include "ProgramSupport.h"
#include "support/BuildPaths.h"
#include "platform/host/PngImage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace {

// The centroid of the arm's colour (230, 60, 40); false when none shows.
bool armCentroid(const PngImage& image, double& x, double& y)
{
    double sumX = 0, sumY = 0;
    long count = 0;
    for (unsigned py = 0; py < image.height; ++py) {
        for (unsigned px = 0; px < image.width; ++px) {
            const size_t at = (static_cast<size_t>(py) * image.width + px) * 4;
            // Each channel must lie strictly within 30 of the target, so red from 201 up, green 31
            // to 89 and blue 11 to 69 count; blended edge pixels outside these ranges are left
            // out.
            if (std::abs(image.rgba[at] - 230) < 30 && std::abs(image.rgba[at + 1] - 60) < 30 &&
                std::abs(image.rgba[at + 2] - 40) < 30) {
                sumX += px;
                sumY += py;
                ++count;
            }
        }
    }
    // Without a match the division below would be by zero; x and y stay unset, so a caller must
    // check the result before reading them.
    if (count == 0)
        return false;
    x = sumX / count;
    y = sumY / count;
    return true;
}

} // namespace

TEST(SkeletonProgram, TheArmSwingsAndFootstepsAreTraced)
{
    TempDir dir;
    const std::string bundle = dir.file("bundle");
    std::string ignored;
    // With -s the copy has real directories but links for files, so the test folders added below
    // land in the temporary tree and not in the built bundle.
    runCommand("cp -rs " + BuildPaths::bundleDir() + " " + bundle, ignored);
    // The fixture layouts appear as "test" under both aspects, which is where the overlay's path
    // test/skeleton.xml starts. The call throws if the aspect folder is missing from the copy.
    for (const char* aspect : {"1024x768", "320x568"})
        std::filesystem::create_directory_symlink((BuildPaths::fixturesDir() + "/ui/layouts"),
                                                  bundle + "/aspect/" + aspect + "/test");
    dir.write("s.txt", "wait 12\ndump " + dir.file("d.txt") + "\nscreenshot " + dir.file("a.png") +
                           "\nwait 3\nscreenshot " + dir.file("b.png") + "\nwait 3\nscreenshot " +
                           dir.file("c.png") + "\nwait 25\nquit\n");
    ProgramRun program =
        runProgram(dir, "--headless --bundle " + bundle + " --documents " + dir.file("D") +
                            " --overlay test/skeleton.xml --fixed-step 50 --trace " + dir.file("t.txt") +
                            " --script " + dir.file("s.txt"));
    ASSERT_EQ(program.code, 0) << program.err << program.out;

    const std::string line = widgetLine(TempDir::read(dir.file("d.txt")), "hero");
    EXPECT_NE(line.find("anim=walk"), std::string::npos) << line;

    double x[3], y[3];
    const char* shots[3] = {"a.png", "b.png", "c.png"};
    for (int i = 0; i < 3; ++i) {
        PngImage image;
        ASSERT_TRUE(image.load(dir.file(shots[i]))) << shots[i];
        ASSERT_TRUE(armCentroid(image, x[i], y[i])) << shots[i];
    }
    // The largest distance over all three pairs counts, so a swing that is back at its start in
    // c.png still shows through a.png and b.png. A still arm would give 0.
    double moved = 0;
    for (int i = 0; i < 3; ++i) {
        for (int j = i + 1; j < 3; ++j)
            moved = std::fmax(moved, std::hypot(x[i] - x[j], y[i] - y[j]));
    }
    EXPECT_GT(moved, 3.0);

    EXPECT_NE(traceLine(TempDir::read(dir.file("t.txt")), "event footstep left"), std::string::npos);
}
