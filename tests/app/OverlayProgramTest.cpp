// The desktop program showing fixture layouts over the screen (--overlay) and
// dumping the widget tree, on a copy of the bundle made of symbolic links.
#include "ProgramSupport.h"
#include "platform/host/PngImage.h"
#include "support/BuildPaths.h"
#include "support/TempDir.h"
#include "support/XvfbServer.h"
#include "types/ofRectangle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Each test shows a fixture layout in one run of the program and checks it twice: geometry and
// texts through the widget dump, and the drawn result through a screenshot. makeBundle prepares
// the bundle first, and runOverlay then runs the program on it and gathers exit code, output, dump
// and picture in one result. The bundle always has the same name inside its temporary folder, so a
// test that needs a second bundle takes a second folder. Colours are read with pixel, and pixelBox
// builds on it to find where a colour lies.
struct OverlayRun {
    int code = -1;
    std::string out;
    std::string err;
    std::string dump;
    PngImage shot;
};

// A bundle of symbolic links with the widget fixtures as the layouts "test/...".
std::string makeBundle(const TempDir& dir)
{
    std::string bundle = dir.file("bundle");
    std::string ignored;
    // cp -rs makes real folders holding links to the files, so entries can be added or replaced
    // here without changing the source bundle. Links into another folder need an absolute source
    // path.
    runCommand("cp -rs " + BuildPaths::bundleDir() + " " + bundle, ignored);
    std::filesystem::create_directory_symlink(BuildPaths::fixturesDir() + "/ui/layouts", bundle + "/aspect/1024x768/test");
    // No screens: the overlay is drawn on black.
    std::filesystem::remove(bundle + "/aspect/1024x768/layouts.xml");
    // The link must be gone by now: writing through it would overwrite the real bundle's file.
    dir.write("bundle/aspect/1024x768/layouts.xml", "<Layouts/>\n");
    return bundle;
}

// The layout is named relative to the bundle's layout folder, as in "test/clip.xml", and env is
// put before the command as variable settings. The result of loading the screenshot is not passed
// on, so tests check shot.width before reading pixels.
OverlayRun runOverlay(const TempDir& dir, const std::string& bundle, const std::string& size, const std::string& layout,
                      const std::string& env = "")
{
    // The launch splash fades out over ten frames after set-up: the screenshot waits for it.
    dir.write("s.txt", "wait 2\ndump " + dir.file("d.txt") + "\nwait 10\nscreenshot " + dir.file("c.png") +
                           "\nquit\n");
    ProgramRun program = runProgram(dir,
                                    "--headless --bundle " + bundle + " --documents " + dir.file("D") + " --size " +
                                        size + " --overlay " + layout + " --script " + dir.file("s.txt"),
                                    env);
    OverlayRun run;
    run.code = program.code;
    run.out = program.out;
    run.err = program.err;
    run.dump = TempDir::read(dir.file("d.txt"));
    run.shot.load(dir.file("c.png"));
    return run;
}

// The picture has four bytes per pixel in rows, and alpha is left out of the result. In a picture
// 1024 wide, (200, 200) starts at byte (200 * 1024 + 200) * 4 = 820000. The coordinates must lie
// inside the picture.
std::vector<int> pixel(const PngImage& image, int x, int y)
{
    size_t at = (static_cast<size_t>(y) * image.width + static_cast<size_t>(x)) * 4;
    return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2]};
}

} // namespace

TEST(OverlayProgram, ClipsDrawAndDump)
{
    TempDir dir;
    std::string bundle = makeBundle(dir);
    OverlayRun run = runOverlay(dir, bundle, "1024x768", "test/clip.xml");
    ASSERT_EQ(run.code, 0) << run.err << run.out;
    // The local variable hides the helper of the same name, hence the leading colons.
    std::vector<std::string> lines = ::lines(run.dump);
    ASSERT_GE(lines.size(), 4u) << run.dump;
    // rfind with position 0 can match only at the start of the line, so comparing it with 0 is a
    // prefix test.
    EXPECT_EQ(lines[0].rfind("frame ", 0), 0u);
    EXPECT_EQ(lines[1], "scaler design=1024x768 window=1024x768 pixel_scale=1 fit=1 offset=0,0");
    EXPECT_EQ(lines[2].rfind("switcher state=0 current=- ", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3], "layouts landscape=1");
    ASSERT_GE(lines.size(), 8u) << run.dump;
    EXPECT_EQ(lines[4], "dialogs state=0 current=- queued=0");
    EXPECT_EQ(lines[5], "host items=0");
    EXPECT_EQ(lines[6], "goods");
    // The goods' and packs' lines, the planet's, the missions', the
    // purchases', the promotions' and the write registry's sections, then the
    // overlay.
    size_t overlay = static_cast<size_t>(std::find(lines.begin(), lines.end(), "overlay") - lines.begin());
    // When no line reads "overlay" the index equals the number of lines, and this check stops the
    // test before anything is indexed with it.
    ASSERT_LT(overlay + 1, lines.size()) << run.dump;
    // Starts after "goods" at index 6. A line of a new section in the dump fails here until its
    // prefix is added to the list.
    for (size_t i = 7; i < overlay; ++i) {
        bool known = false;
        for (const char* start : {"  good ", "  pack ", "planet ", "missions ", "  mission ", "inapp ", "promo ",
                                  "  entry ", "writes ", "  store "})
            known = known || lines[i].rfind(start, 0) == 0;
        EXPECT_TRUE(known) << lines[i];
    }
    EXPECT_EQ(lines[overlay + 1].rfind("  Widget name=\"\" frame=0,0,1024,768 visible=1 alpha=255 z=0", 0), 0u)
        << lines[overlay + 1];
    // Nesting shows as two spaces per level: the root has two, this widget four, and "fill" below
    // has ten, three levels deeper.
    EXPECT_EQ(widgetLine(run.dump, "clip_test").rfind("    Widget ", 0), 0u) << run.dump;
    EXPECT_EQ(dumpField(widgetLine(run.dump, "parent"), "frame"), "100,100,200,200");
    EXPECT_EQ(dumpField(widgetLine(run.dump, "parent"), "clip"), "2");
    EXPECT_EQ(dumpField(widgetLine(run.dump, "free"), "clip"), "1");
    EXPECT_EQ(widgetLine(run.dump, "fill").rfind("          RectWidget name=\"fill\" frame=0,0,300,300", 0), 0u)
        << run.dump;

    ASSERT_EQ(run.shot.width, 1024u);
    // The parent covers 100 to 300 both ways. (200, 200) lies inside it, (400, 180) is past its
    // right edge, and (120, 120) is inside it but not covered by the child, so it stays black.
    EXPECT_EQ(pixel(run.shot, 200, 200), (std::vector<int>{0, 255, 0}));  // the child inside the parent's clip
    EXPECT_EQ(pixel(run.shot, 400, 180), (std::vector<int>{0, 0, 0}));    // the child outside it
    EXPECT_EQ(pixel(run.shot, 400, 400), (std::vector<int>{255, 0, 0}));  // under "clip" "0"
    EXPECT_EQ(pixel(run.shot, 120, 120), (std::vector<int>{0, 0, 0}));    // the parent outside the child
}

TEST(OverlayProgram, BackgroundCoversTheLetterbox)
{
    TempDir dir;
    std::string bundle = makeBundle(dir);
    // A plain 1024 x 768 picture in every resolution folder.
    std::vector<uint8_t> pixels(1024u * 768u * 3u);
    // Three bytes per pixel, one flat colour far from black, so a letterbox band left uncovered
    // cannot be mistaken for the picture.
    for (size_t i = 0; i < pixels.size(); i += 3) {
        pixels[i] = 200;
        pixels[i + 1] = 60;
        pixels[i + 2] = 30;
    }
    std::string png;
    ASSERT_TRUE(PngImage::encode(1024, 768, 3, pixels, png));
    for (const auto& folder : std::filesystem::directory_iterator(bundle + "/resolution"))
        dir.write("bundle/resolution/" + folder.path().filename().string() + "/bkg.png", png);

    OverlayRun run = runOverlay(dir, bundle, "1136x640", "test/bkg.xml");
    ASSERT_EQ(run.code, 0) << run.err << run.out;
    std::vector<std::string> lines = ::lines(run.dump);
    ASSERT_GE(lines.size(), 2u) << run.dump;
    const std::string& scaler = lines[1];
    EXPECT_EQ(dumpField(scaler, "design"), "1024x768") << scaler;
    EXPECT_EQ(dumpField(scaler, "window"), "1136x640") << scaler;
    // The height limits the scale: 640 / 768 = 0.8333. The design width then takes 853.3 of 1136
    // pixels, and half of the remaining 282.7 gives 141 after dropping the fraction.
    EXPECT_EQ(dumpField(scaler, "offset"), "141,0") << scaler;
    float fit = std::strtof(dumpField(scaler, "fit").c_str(), nullptr);
    float pixelScale = std::strtof(dumpField(scaler, "pixel_scale").c_str(), nullptr);
    // Only the product of the two factors is fixed by the window; how it is split between them is
    // left open.
    EXPECT_NEAR(fit * pixelScale, 0.8333f, 1e-3f) << scaler;

    std::string background = widgetLine(run.dump, "background");
    // In design units the window is 1136 / 0.8333 = 1363.2 wide, and the 4:3 picture grows to
    // 1022.4 high to fill it. Centred on 1024x768 it starts at (1024 - 1363.2) / 2 = -169.2 and
    // (768 - 1022.4) / 2 = -127.2.
    EXPECT_EQ(dumpField(background, "frame"), "-169.2,-127.2,1363.2,1022.4") << run.dump;
    EXPECT_NE(background.find("image=bkg.png"), std::string::npos) << background;

    ASSERT_EQ(run.shot.width, 1136u);
    // x = 10 lies left of the offset 141, so this pixel is in the side band and not in the design
    // area.
    std::vector<int> band = pixel(run.shot, 10, 320);
    EXPECT_NEAR(band[0], 200, 2);
    EXPECT_NEAR(band[1], 60, 2);
    EXPECT_NEAR(band[2], 30, 2);
}

TEST(OverlayProgram, AnchorsAndIncludeCycles)
{
    TempDir dir;
    std::string bundle = makeBundle(dir);
    OverlayRun run = runOverlay(dir, bundle, "1024x768", "test/anchors.xml");
    ASSERT_EQ(run.code, 0) << run.err;
    // The v widgets stack downwards, each starting where the one before ends (0 + 10 = 10, 10 + 20
    // = 30), and the h widgets run to the right in the same way (90 + 40 = 130). "snapped" and
    // "smooth" differ only in x: 25 is a whole pixel, 25.5 keeps the half.
    std::map<std::string, std::string> expected = {
        {"v1", "130,0,40,10"}, {"v2", "130,10,40,20"}, {"v3", "130,30,40,30"}, {"h1", "90,0,40,10"},
        {"h2", "130,0,40,20"}, {"h3", "170,0,40,30"},  {"c40", "50,45,40,10"},  {"c60", "90,45,60,10"},
        {"snapped", "25,45,50,10"}, {"smooth", "25.5,45,50,10"}, {"cv", "7,45,20,10"},
    };
    for (const auto& [name, frame] : expected)
        EXPECT_EQ(dumpField(widgetLine(run.dump, name), "frame"), frame) << name << "\n" << run.dump;

    TempDir second;
    OverlayRun cycle = runOverlay(second, makeBundle(second), "1024x768", "test/cycle.xml");
    // A layout that includes itself must not stop the program: it logs the error once, and the
    // widget "after" is still built.
    EXPECT_EQ(cycle.code, 0) << cycle.err;
    size_t errors = 0;
    for (const std::string& line : lines(cycle.out))
        if (line.find("OF_ERROR") != std::string::npos && line.find("includes itself") != std::string::npos)
            ++errors;
    EXPECT_EQ(errors, 1u) << cycle.out;
    EXPECT_NE(widgetLine(cycle.dump, "after"), "") << cycle.dump;
}

namespace {

// The box of the pixels inside the frame that pass the test; empty when none.
template <class Test>
ofRectangle pixelBox(const PngImage& image, const ofRectangle& frame, Test test)
{
    // The starting values lie beyond any real pixel, so the first match sets all four limits, and
    // a maxX still at -1 means that nothing matched.
    int minX = INT_MAX, minY = INT_MAX, maxX = -1, maxY = -1;
    // The right and bottom edges are excluded: a frame of 100,400,600,80 scans x from 100 to 699
    // and y from 400 to 479. The frame must lie inside the picture.
    for (int y = static_cast<int>(frame.y); y < static_cast<int>(frame.y + frame.height); ++y) {
        for (int x = static_cast<int>(frame.x); x < static_cast<int>(frame.x + frame.width); ++x) {
            std::vector<int> p = pixel(image, x, y);
            if (!test(p[0], p[1], p[2]))
                continue;
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
        }
    }
    if (maxX < 0)
        return ofRectangle();
    // Both limits are matching pixels themselves, hence the + 1: a single pixel gives a box of 1
    // by 1.
    return ofRectangle(static_cast<float>(minX), static_cast<float>(minY), static_cast<float>(maxX - minX + 1),
                       static_cast<float>(maxY - minY + 1));
}

// Takes the first string element after the key, where 8 is the length of "<string>". Without the
// key the searches run from npos and find nothing, and the result is empty. Reading the version
// from the bundle keeps the label check valid when it changes.
std::string bundleVersion()
{
    std::string plist = TempDir::read(BuildPaths::bundleDir() + "/Info.plist");
    size_t key = plist.find("<key>CFBundleShortVersionString</key>");
    size_t open = plist.find("<string>", key);
    size_t close = plist.find("</string>", open);
    return key == std::string::npos ? "" : plist.substr(open + 8, close - open - 8);
}

} // namespace

TEST(OverlayProgram, LabelsWrapLocaliseAndDrawMarkup)
{
    TempDir dir;
    std::string bundle = makeBundle(dir);
    OverlayRun run = runOverlay(dir, bundle, "1024x768", "test/labels.xml", "LANGUAGE=en");
    ASSERT_EQ(run.code, 0) << run.err << run.out;

    std::string words = widgetLine(run.dump, "words");
    EXPECT_EQ(words.rfind("      Label ", 0), 0u) << run.dump;
    EXPECT_EQ(dumpField(words, "frame"), "20,80,100,90") << words;
    EXPECT_NE(words.find(" font=medium text=\"Lorem ipsum dolor\""), std::string::npos) << words;
    EXPECT_NE(widgetLine(run.dump, "title").find("text=\"Labels\""), std::string::npos) << run.dump;
    // A text key with no translation is shown as it is.
    EXPECT_NE(widgetLine(run.dump, "missing").find(" font=font text=\"NO_SUCH_KEY\""), std::string::npos) << run.dump;
    EXPECT_NE(widgetLine(run.dump, "empty").find(" text=\"\""), std::string::npos) << run.dump;
    std::string version = widgetLine(run.dump, "version");
    EXPECT_EQ(version.rfind("      VersionWidget ", 0), 0u) << version;
    EXPECT_NE(version.find(" text=\"" + bundleVersion() + "\""), std::string::npos) << version;
    std::string property = widgetLine(run.dump, "property");
    EXPECT_NE(property.find("PropertyLabel "), std::string::npos) << property;
    EXPECT_NE(property.find(" text=\"HELLO\""), std::string::npos) << property;

    // Red markup at the left of the blue text.
    ASSERT_EQ(run.shot.width, 1024u);
    ofRectangle markup(100, 400, 600, 80);
    // The limits accept only nearly pure colours, so blended pixels at glyph edges count for
    // neither text.
    ofRectangle red = pixelBox(run.shot, markup, [](int r, int g, int b) { return r > 200 && g < 60 && b < 60; });
    ofRectangle blue = pixelBox(run.shot, markup, [](int r, int g, int b) { return b > 200 && r < 60 && g < 60; });
    ASSERT_GT(red.width, 0) << "no red text";
    ASSERT_GT(blue.width, 0) << "no blue text";
    EXPECT_LT(red.x + red.width, blue.x);
    EXPECT_LT(red.x, markup.x + 10);

    // The green shadow reaches further right and lower than the white glyphs.
    ofRectangle area(90, 510, 620, 100);
    // White needs all three channels high and green needs red and blue low, so no pixel counts as
    // both glyph and shadow.
    ofRectangle white = pixelBox(run.shot, area, [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; });
    ofRectangle green = pixelBox(run.shot, area, [](int r, int g, int b) { return g > 200 && r < 60 && b < 60; });
    ASSERT_GT(white.width, 0) << "no text";
    ASSERT_GT(green.width, 0) << "no shadow";
    // Only the right and bottom edges are compared, because the glyphs are drawn over part of
    // their shadow.
    EXPECT_GT(green.x + green.width, white.x + white.width);
    EXPECT_GT(green.y + green.height, white.y + white.height);

    // The second language.
    TempDir second;
    // The layout is the same and only LANGUAGE differs, so the changed title comes from the
    // translation.
    OverlayRun russian = runOverlay(second, makeBundle(second), "1024x768", "test/labels.xml", "LANGUAGE=ru");
    ASSERT_EQ(russian.code, 0) << russian.err;
    EXPECT_NE(widgetLine(russian.dump, "title").find("text=\"Надписи\""), std::string::npos) << russian.dump;
}
