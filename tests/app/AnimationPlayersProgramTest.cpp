// The sample bundle's keyframe player on the main menu and the SWF spinner on
// the credits screen, end to end.
#include "ProgramSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the script headless at 20 ms a step; each line "dump" writes the next
// dump file. Returns the dumps in order; the trace goes to `trace`.
std::vector<std::string> runDumps(const TempDir& dir, const std::string& script, std::string& trace)
{
    std::string text;
    int dumps = 0;
    for (const std::string& line : lines(script))
        text += line == "dump" ? "dump " + dir.file("dump" + std::to_string(dumps++) + ".txt") + "\n" : line + "\n";
    dir.write("s.txt", text);
    std::string docs = dir.file("D");
    ProgramRun run = runProgram(dir, "--headless --fixed-step 20 --documents " + docs + " --trace " + docs +
                                         "/t.txt --script " + dir.file("s.txt"));
    EXPECT_EQ(run.code, 0) << run.err;
    trace = TempDir::read(docs + "/t.txt");
    std::vector<std::string> out;
    for (int i = 0; i < dumps; ++i)
        out.push_back(TempDir::read(dir.file("dump" + std::to_string(i) + ".txt")));
    return out;
}

std::string widgetLine(const std::string& dump, const std::string& name)
{
    for (const std::string& line : lines(dump))
        if (line.find(" name=\"" + name + "\" ") != std::string::npos)
            return line;
    return "";
}

// The frame origin "x,y" of a widget line.
std::string origin(const std::string& line)
{
    std::string frame = dumpField(line, "frame");
    size_t second = frame.find(',', frame.find(',') + 1);
    return frame.substr(0, second);
}

// The last "frame=" item of a line (an SWFAnim's I/N after its geometry).
std::string lastFrameItem(const std::string& line)
{
    size_t at = line.rfind(" frame=");
    return at == std::string::npos ? "" : line.substr(at + 7, line.find(' ', at + 7) - at - 7);
}

size_t countLines(const std::string& text, const std::string& wanted)
{
    size_t n = 0;
    for (const std::string& line : lines(text))
        n += line == wanted ? 1 : 0;
    return n;
}

} // namespace

TEST(AnimationPlayersProgram, MainMenuStarSlidesInAndRestartsTheLogo)
{
    TempDir dir;
    std::string trace;
    std::vector<std::string> dumps =
        runDumps(dir,
                 "wait 12\ndump\nwait 80\ndump\nevent e_menu_anim {\"name\":\"intro\"}\nwait 80\ndump\n"
                 "event e_menu_anim {\"name\":\"idle\"}\nwait 10\ndump\nquit\n",
                 trace);
    ASSERT_EQ(dumps.size(), 4u);
    // The star's layout position is where "intro" ends.
    const std::string home = origin(widgetLine(dumps[1], "star"));
    ASSERT_FALSE(home.empty()) << dumps[1];

    EXPECT_EQ(dumpField(widgetLine(dumps[0], "menu_anim"), "anim"), "intro") << dumps[0];
    EXPECT_NE(origin(widgetLine(dumps[0], "star")), home);
    EXPECT_EQ(dumpField(widgetLine(dumps[1], "menu_anim"), "anim"), "intro");
    EXPECT_EQ(dumpField(widgetLine(dumps[1], "star"), "alpha"), "255");
    EXPECT_EQ(dumpField(widgetLine(dumps[2], "menu_anim"), "anim"), "intro");
    EXPECT_EQ(origin(widgetLine(dumps[2], "star")), home);
    EXPECT_EQ(dumpField(widgetLine(dumps[3], "menu_anim"), "anim"), "idle");
    EXPECT_FALSE(dumpField(widgetLine(dumps[3], "star"), "rot").empty()) << dumps[3];

    const std::string logo = "event e_logo_anim { \"cmd\" : \"play\", \"force\" : true }";
    size_t restart = traceLine(trace, "event e_menu_anim { \"name\" : \"intro\" }");
    ASSERT_NE(restart, std::string::npos) << trace;
    size_t first = traceLine(trace, logo);
    EXPECT_LT(first, restart);
    size_t second = traceLine(trace, logo, restart);
    EXPECT_NE(second, std::string::npos);
    EXPECT_EQ(countLines(trace, logo), 2u);
}

TEST(AnimationPlayersProgram, CreditsSpinnerTurnsAndSendsItsEventOnce)
{
    TempDir dir;
    std::string trace;
    std::vector<std::string> dumps =
        runDumps(dir, "wait 12\ncmd - layout Credits crossfade\nwait 40\ndump\nwait 95\ndump\nquit\n", trace);
    ASSERT_EQ(dumps.size(), 2u);
    std::vector<std::string> frames;
    for (const std::string& dump : dumps) {
        std::vector<std::string> all = lines(dump);
        size_t at = 0;
        while (at < all.size() && all[at].find("SWFAnim name=\"spinner\"") == std::string::npos)
            ++at;
        ASSERT_LT(at, all.size()) << dump;
        frames.push_back(lastFrameItem(all[at]));
        // The frame widgets are the lines one level deeper right below it.
        std::string indent = all[at].substr(0, all[at].find_first_not_of(' ')) + "  ";
        int visible = 0, count = 0;
        for (size_t i = at + 1; i < all.size() && all[i].rfind(indent, 0) == 0; ++i) {
            if (all[i][indent.size()] == ' ')
                continue; // deeper: a node
            ++count;
            visible += dumpField(all[i], "visible") == "1" ? 1 : 0;
        }
        EXPECT_EQ(count, 8);
        EXPECT_EQ(visible, 1) << dump;
    }
    EXPECT_NE(frames[0], frames[1]);
    EXPECT_EQ(frames[0].substr(frames[0].find('/')), "/8");
    EXPECT_EQ(countLines(trace, "event e_swf_half"), 1u) << trace;
}
