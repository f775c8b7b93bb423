// The sample main menu's rising sparks, end to end: the dump reports the live
// particles, the screenshots show them where the effect is and nowhere else,
// and a focus loss (which clears the effect cache) leaves the running effect
// alone.
#include "ProgramSupport.h"
#include "platform/host/PngImage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The main menu's plain background.
const int kBackground[3] = {46, 98, 74};

// The ParticleWidget line of the "screen MainMenu" section.
std::string sparksLine(const std::string& dump)
{
    bool inMenu = false;
    for (const std::string& line : lines(dump)) {
        if (line.rfind("screen ", 0) == 0)
            inMenu = line == "screen MainMenu";
        else if (inMenu && line.find("ParticleWidget ") != std::string::npos)
            return line;
    }
    return "";
}

// Warm and bright, far from the background: a spark's colour.
bool sparkColoured(const PngImage& image, int x, int y)
{
    const size_t at = (static_cast<size_t>(y) * image.width + static_cast<size_t>(x)) * 4;
    const int r = image.rgba[at];
    const int g = image.rgba[at + 1];
    const int b = image.rgba[at + 2];
    return r - kBackground[0] > 80 && g - kBackground[1] > 50 && r >= b + 30;
}

int countSparks(const PngImage& image, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += sparkColoured(image, x, y);
    return n;
}

} // namespace

TEST(ParticlesProgram, TheMainMenuSparksSurviveAFocusLoss)
{
    TempDir dir;
    dir.write("s.txt", "wait 30\ndump " + dir.file("d1.txt") + "\nscreenshot " + dir.file("a.png") +
                           "\nfocus lost\nfocus gained\nwait 30\ndump " + dir.file("d2.txt") + "\nscreenshot " +
                           dir.file("b.png") + "\nquit\n");
    ProgramRun run = runProgram(dir, "--headless --fixed-step 20 --documents " + dir.file("D") + " --script " +
                                         dir.file("s.txt"));
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;

    for (const char* name : {"d1.txt", "d2.txt"}) {
        const std::string line = sparksLine(TempDir::read(dir.file(name)));
        ASSERT_FALSE(line.empty()) << name;
        EXPECT_EQ(dumpField(line, "file"), "particles/sparks.ps") << line;
        EXPECT_GT(std::atoi(dumpField(line, "particles").c_str()), 0) << line;
    }

    // The sparks rise from a strip 120 units wide at (512, 650), at most 80 units.
    for (const char* name : {"a.png", "b.png"}) {
        PngImage shot;
        ASSERT_TRUE(shot.load(dir.file(name))) << name;
        ASSERT_EQ(shot.width, 1024u);
        EXPECT_GT(countSparks(shot, 410, 550, 614, 670), 20) << name;
        EXPECT_EQ(countSparks(shot, 0, 0, 330, 768), 0) << name;
        EXPECT_EQ(countSparks(shot, 694, 0, 1024, 768), 0) << name;
        EXPECT_EQ(countSparks(shot, 330, 700, 694, 768), 0) << name;
        EXPECT_FALSE(sparkColoured(shot, 40, 40)) << name;
    }
}
