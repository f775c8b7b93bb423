// The desktop program with the sample bundle's animations: the logo's
// controller driven by commands and events, the sparkle, the hover glow, the
// back key with the pop-in exit box, and the planet cross-fade into a game
// screen of a bundle copy.
#include "ProgramSupport.h"
#include "support/BuildPaths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Runs a script (its "dump N" lines write dir/dN.txt) and returns the run.
ProgramRun runScript(const TempDir& dir, const std::string& script, const std::string& bundle = "")
{
    // Rewrites the script before it runs: the name after each "dump " becomes a path in the
    // temporary directory, so "dump d1" writes d1.txt there, where dumpOf(dir, 1) reads it.
    // Documents and trace go to the same directory, and an empty bundle leaves the option out.
    std::string text = script;
    for (size_t at = 0; (at = text.find("dump ", at)) != std::string::npos;) {
        size_t end = text.find('\n', at);
        std::string name = text.substr(at + 5, end - at - 5);
        text.replace(at + 5, end - at - 5, dir.file(name + ".txt"));
        // Goes on from the end of the rewritten line, so that the path just put in is not searched
        // for "dump " itself.
        at = text.find('\n', at);
    }
    dir.write("s.txt", text);
    return runProgram(dir, "--headless --fixed-step 20 --documents " + dir.file("D") + " --trace " +
                               dir.file("trace.txt") + " --script " + dir.file("s.txt") +
                               (bundle.empty() ? std::string() : " --bundle " + bundle));
}

std::string dumpOf(const TempDir& dir, int n)
{
    return TempDir::read(dir.file("d" + std::to_string(n) + ".txt"));
}

// The "frame=I/N" item of an animated image's line (after the widget's frame).
std::string shownFrame(const std::string& line)
{
    // The line holds two " frame=" items: the widget's geometry first, the picture index last.
    // Cutting the line at the last one makes dumpField read "1/3" and not "x,y,w,h".
    size_t at = line.rfind(" frame=");
    return at == std::string::npos ? std::string() : dumpField(line.substr(at), "frame");
}

size_t countTraceLines(const std::string& trace, const std::string& line)
{
    // Compares whole lines, so a longer line that merely begins with the wanted text does not add
    // to the count.
    std::vector<std::string> all = lines(trace);
    return static_cast<size_t>(std::count(all.begin(), all.end(), line));
}

} // namespace

TEST(AnimationProgram, LogoControllerSparkleAndHoverGlow)
{
    TempDir dir;
    // A step is 20 ms, so "wait 10" lets 200 ms pass between dumps. The controller is paused by a
    // command and stopped by an event, which covers both ways of driving it. The point 512,468 is
    // the credits button, and 900,40 is away from it.
    ProgramRun run = runScript(dir, "wait 12\ndump d1\nwait 10\ndump d2\ncmd logo_anim pause\nwait 1\ndump d3\n"
                                    "wait 10\ndump d4\nevent e_logo_anim {\"cmd\":\"stop\"}\nwait 1\ndump d5\n"
                                    "hover 512 468\nwait 24\ndump d6\nhover 900 40\nwait 30\ndump d7\nquit\n");
    ASSERT_EQ(run.code, 0) << run.err;
    for (int n : {1, 2}) {
        std::string controller = widgetLine(dumpOf(dir, n), "logo_anim");
        EXPECT_EQ(dumpField(controller, "anim"), "playing") << controller;
        EXPECT_EQ(dumpField(controller, "handler"), "logo_anim") << controller;
        EXPECT_EQ(dumpField(widgetLine(dumpOf(dir, n), "sparkle"), "playing"), "1");
    }
    std::string logo1 = widgetLine(dumpOf(dir, 1), "logo");
    std::string logo2 = widgetLine(dumpOf(dir, 2), "logo");
    // Either change proves that the logo moves; one of the two may happen to read the same in both
    // dumps.
    EXPECT_TRUE(dumpField(logo1, "scale") != dumpField(logo2, "scale") ||
                dumpField(logo1, "rot") != dumpField(logo2, "rot"))
        << logo1 << "\n" << logo2;
    std::string frame1 = shownFrame(widgetLine(dumpOf(dir, 1), "sparkle"));
    // The slash at position 1 means a one-digit index in front of it, as in "2/3".
    EXPECT_EQ(frame1.find("/3"), 1u) << frame1;
    EXPECT_NE(frame1, shownFrame(widgetLine(dumpOf(dir, 2), "sparkle")));
    for (int n : {3, 4})
        EXPECT_EQ(dumpField(widgetLine(dumpOf(dir, n), "logo_anim"), "anim"), "paused");
    // The whole widget lines are compared, ten steps apart: while paused, neither scale nor
    // rotation nor anything else in the line may change.
    EXPECT_EQ(widgetLine(dumpOf(dir, 3), "logo"), widgetLine(dumpOf(dir, 4), "logo"));
    EXPECT_EQ(dumpField(widgetLine(dumpOf(dir, 5), "logo_anim"), "anim"), "stopped");
    EXPECT_EQ(dumpField(widgetLine(dumpOf(dir, 6), "credits"), "glow"), "1");
    // The glow item reads as empty once the pointer has left the button.
    EXPECT_EQ(dumpField(widgetLine(dumpOf(dir, 7), "credits"), "glow"), "");

    std::string trace = TempDir::read(dir.file("trace.txt"));
    EXPECT_NE(traceLine(trace, "command logo_anim pause"), std::string::npos) << trace;
    EXPECT_NE(traceLine(trace, "event e_logo_anim { \"cmd\" : \"stop\" }"), std::string::npos) << trace;
    // The pointer moves twice, but only coming onto the button makes the sound; leaving it must
    // not repeat it.
    EXPECT_EQ(countTraceLines(trace, "sound hover"), 1u) << trace;
}

TEST(AnimationProgram, BackKeyGoesBackThenAsksToLeaveInAPopInBox)
{
    TempDir dir;
    // The first back key leaves the credits, the second opens the box on the main menu. The tap at
    // 608,492 answers no and closes it; a third back key opens it again, and the tap at 416,492
    // answers yes.
    ProgramRun run = runScript(dir, "wait 12\ntap 512 468\nwait 30\nkey back\nwait 30\ndump d1\nkey back\nwait 2\n"
                                    "dump d2\nwait 15\ndump d3\ntap 608 492\nwait 15\ndump d4\nkey back\nwait 15\n"
                                    "tap 416 492\nwait 30\ndump d5\nquit\n");
    ASSERT_EQ(run.code, 0) << run.err;
    std::string trace = TempDir::read(dir.file("trace.txt"));
    // Each search starts where the one before it ended, so the lines are looked for in the order
    // in which they must happen: credits, click, back, menu.
    size_t credits = traceLine(trace, "layout Credits");
    size_t click = traceLine(trace, "sound click", credits);
    size_t back = traceLine(trace, "command - layout back", click);
    size_t menu = traceLine(trace, "layout MainMenu", back);
    EXPECT_NE(credits, std::string::npos) << trace;
    EXPECT_NE(menu, std::string::npos) << trace;

    EXPECT_NE(dumpOf(dir, 1).find("switcher state=0 current=MainMenu "), std::string::npos) << dumpOf(dir, 1);
    std::string box = widgetLine(dumpOf(dir, 2), "message_box");
    // rfind with position 0 tests only the start of the line, which fixes both the depth of the
    // box (four spaces) and its type.
    EXPECT_EQ(box.rfind("    JMessageBox ", 0), 0u) << dumpOf(dir, 2);
    // This dump is taken two steps (40 ms) after the key, while the box is still popping in, so it
    // must be partly transparent and smaller than its full size.
    EXPECT_EQ(dumpField(box, "animating"), "1") << box;
    EXPECT_LT(std::stoi(dumpField(box, "alpha")), 255) << box;
    // Has to stop the test when the item is missing, because std::stof throws on an empty string.
    ASSERT_FALSE(dumpField(box, "scale").empty()) << box;
    EXPECT_LT(std::stof(dumpField(box, "scale")), 1.0f) << box;
    std::string message = widgetLine(dumpOf(dir, 2), "message");
    // Either of two wordings of the question is accepted.
    EXPECT_TRUE(message.find("text=\"Leave the game?\"") != std::string::npos ||
                message.find("text=\"Stop discovering for now?\"") != std::string::npos)
        << message;
    EXPECT_EQ(dumpField(widgetLine(dumpOf(dir, 2), "left"), "visible"), "1");
    EXPECT_EQ(dumpField(widgetLine(dumpOf(dir, 2), "right"), "visible"), "1");
    EXPECT_EQ(dumpField(widgetLine(dumpOf(dir, 2), "middle"), "visible"), "0");

    box = widgetLine(dumpOf(dir, 3), "message_box");
    EXPECT_EQ(dumpField(box, "alpha"), "255") << box;
    // A box at rest has no scale item, so an empty value here means that the pop-in has finished.
    EXPECT_EQ(dumpField(box, "scale"), "") << box;
    EXPECT_EQ(widgetLine(dumpOf(dir, 4), "message_box"), "") << dumpOf(dir, 4);

    // "Yes" ends the program in order before the last dump.
    EXPECT_FALSE(std::filesystem::exists(dir.file("d5.txt")));
    std::vector<std::string> all = lines(trace);
    auto lastTap = std::find(all.rbegin(), all.rend(), "sound click");
    // Without a click the reverse iterator's base() would be the start of the trace, and the
    // search below would accept a close event from anywhere.
    ASSERT_NE(lastTap, all.rend());
    // base() points just behind the last click, so the close event must follow the tap on yes.
    EXPECT_NE(std::find(lastTap.base(), all.end(), "event event_application_close"), all.end()) << trace;
}

TEST(AnimationProgram, PlanetFadeStartsTheGameScreensSceneOnce)
{
    TempDir dir;
    std::string bundle = dir.file("bundle");
    std::string ignored;
    // The copy consists of symbolic links to the sample bundle's files, so only the files replaced
    // below take space of their own.
    runCommand("cp -rs " + BuildPaths::bundleDir() + " " + bundle, ignored);
    std::string registry = TempDir::read(bundle + "/aspect/1024x768/layouts.xml");
    // The link must go before the new registry is written: writing through it would change the
    // sample bundle itself.
    std::filesystem::remove(bundle + "/aspect/1024x768/layouts.xml");
    // The sample's own "Groups" row gives way to the test screen.
    size_t own = registry.find("<Layout name=\"Groups\"");
    if (own != std::string::npos)
        registry.erase(own, registry.find('\n', own) + 1 - own);
    // 10 is the length of "</Layouts>"; the closing tag is put back after the new row.
    registry.replace(registry.find("</Layouts>"), 10,
                     "\t<Layout name=\"Groups\" xml=\"test/groups.xml\"/>\n</Layouts>");
    dir.write("bundle/aspect/1024x768/layouts.xml", registry);
    std::filesystem::create_directories(bundle + "/aspect/1024x768/test");
    // With autoPlay off, the controller does not start by itself, so the transition has to start
    // it. Its chain scales the scene for 0.5 s, which is 25 steps, and then sends the event that
    // the trace is searched for.
    dir.write("bundle/aspect/1024x768/test/groups.xml",
              "<Layout name=\"Groups\">\n"
              "\t<RectWidget name=\"scene\" x=\"100\" y=\"100\" width=\"200\" height=\"200\"/>\n"
              "\t<AnimController name=\"show_scene\" autoPlay=\"0\">\n"
              "\t\t<ActionChain>\n"
              "\t\t\t<EfxScaleXY path=\"../scene\" duration=\"0.5\" from_x=\"0.5\" from_y=\"0.5\"/>\n"
              "\t\t\t<EfxSendEvent event=\"e_scene_shown\"/>\n"
              "\t\t</ActionChain>\n"
              "\t</AnimController>\n"
              "</Layout>\n");
    ProgramRun run = runScript(dir,
                               "wait 12\ncmd - layout Groups crossfade_planet\nwait 2\ndump d1\nwait 40\ndump d2\n"
                               "cmd - layout MainMenu crossfade_planet\nwait 10\ndump d3\nquit\n",
                               bundle);
    ASSERT_EQ(run.code, 0) << run.err;
    // Two steps into the fade the scene already plays, so it does not wait for the transition to
    // end.
    EXPECT_NE(dumpOf(dir, 1).find(" transition=1"), std::string::npos) << dumpOf(dir, 1);
    EXPECT_EQ(dumpField(widgetLine(dumpOf(dir, 1), "show_scene"), "anim"), "playing") << dumpOf(dir, 1);
    EXPECT_NE(dumpOf(dir, 2).find(" transition=0"), std::string::npos) << dumpOf(dir, 2);
    EXPECT_EQ(dumpField(widgetLine(dumpOf(dir, 2), "Groups"), "alpha"), "255");
    // 42 steps (840 ms) after the command, both the fade and the 25-step chain are over.
    EXPECT_EQ(dumpField(widgetLine(dumpOf(dir, 2), "show_scene"), "anim"), "stopped");
    EXPECT_NE(dumpOf(dir, 3).find("switcher state=0 current=MainMenu "), std::string::npos) << dumpOf(dir, 3);
    EXPECT_EQ(dumpField(widgetLine(dumpOf(dir, 3), "MainMenu"), "alpha"), "255");

    std::string trace = TempDir::read(dir.file("trace.txt"));
    // Neither the end of the fade nor leaving the screen may play the scene a second time.
    EXPECT_EQ(countTraceLines(trace, "event e_scene_shown"), 1u) << trace;
    EXPECT_LT(traceLine(trace, "layout Groups"), traceLine(trace, "event e_scene_shown")) << trace;
}
