// End to end on the default tablet window with mouse-like input: a group
// opened on each side of the landscape field, Fire dragged onto Water, the
// reaction and its result, and back to the field; and the hint pair, which
// blocks the screen while it spotlights the pair and then reacts. Fixed-step
// runs repeat exactly, so each run's script grows the last one with places
// read from its dump.
#include "ProgramSupport.h"
#include "core/Json.h"
#include "platform/host/PngImage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A box as the dumps print it, left and top corner plus size. Script commands take points, so
// centre() turns the box into "x y" text that can follow "tap", "down" or "up" directly:
// 10,20,30,40 gives "25 40".
struct LandscapeRect {
    float x = 0, y = 0, w = 0, h = 0;
    std::string centre() const
    {
        std::ostringstream out;
        out << x + w / 2 << " " << y + h / 2;
        return out.str();
    }
};

// Parses "x,y,w,h" text. Fields that sscanf cannot read keep their zero default, so empty or
// malformed text gives a box of zero size rather than an error.
LandscapeRect landscapeRect(const std::string& text)
{
    LandscapeRect r;
    std::sscanf(text.c_str(), "%f,%f,%f,%f", &r.x, &r.y, &r.w, &r.h);
    return r;
}

// The dump lines of one side's pane controller ("left" or "right").
std::vector<std::string> sideLines(const std::string& dump, const std::string& side)
{
    // A side is not bracketed in the dump, so one pass over the lines tracks it. Each pane
    // controller line turns collecting on or off by its name, and a search button line ends it.
    // The controller's own line is kept, while the search button's is not, so its fields have to
    // be read from the whole dump.
    std::vector<std::string> out;
    bool inside = false;
    for (const std::string& line : lines(dump)) {
        if (line.find("PaneControllerWidget name=") != std::string::npos)
            inside = line.find("name=\"" + side + "\"") != std::string::npos;
        else if (inside && line.find("JButton name=\"search_button_") != std::string::npos)
            inside = false;
        if (inside)
            out.push_back(line);
    }
    return out;
}

// The `screen=` of the widget of that class and name on a side.
LandscapeRect sideWidget(const std::string& dump, const std::string& side, const std::string& kind,
                         const std::string& name)
{
    // The first match wins. The class is matched as a substring, so a longer class name that ends
    // in `kind` would match too.
    for (const std::string& line : sideLines(dump, side))
        if (line.find(kind + " name=\"" + name + "\"") != std::string::npos)
            return landscapeRect(dumpField(line, "screen"));
    // ADD_FAILURE marks the test failed but does not stop it; the caller goes on with a zero box,
    // whose centre is "0 0".
    ADD_FAILURE() << kind << " " << name << " not on " << side << "\n" << dump;
    return LandscapeRect{};
}

// The first line of that class on the side, whatever the widget's name. A missing widget gives an
// empty string and no failure here.
std::string sideLine(const std::string& dump, const std::string& side, const std::string& kind)
{
    for (const std::string& line : sideLines(dump, side))
        if (line.find(kind + " name=") != std::string::npos)
            return line;
    return "";
}

// The share of the pixels in the rectangle within 24 per channel of the colour.
double colourShare(const PngImage& image, const LandscapeRect& r, unsigned colour)
{
    // The colour is 0xRRGGBB. For 0xE0502A the wanted channels are 224, 80 and 42, so a red value
    // from 200 to 248 passes.
    const int want[3] = {static_cast<int>((colour >> 16) & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                         static_cast<int>(colour & 0xFF)};
    size_t near = 0;
    size_t all = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y) {
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
            // Pixels outside the image are left out of both counts, so a box partly off the screen
            // is judged by its visible part alone.
            if (x < 0 || y < 0 || x >= static_cast<int>(image.width) || y >= static_cast<int>(image.height))
                continue;
            // Pixels are four bytes each, row by row; the loop below compares the first three and
            // ignores alpha.
            const size_t at = (static_cast<size_t>(y) * image.width + static_cast<size_t>(x)) * 4;
            ++all;
            bool close = true;
            for (int c = 0; c < 3; ++c)
                close = close && std::abs(image.rgba[at + c] - want[c]) <= 24;
            near += close ? 1 : 0;
        }
    }
    // An empty or fully off-screen box gives 0, which avoids dividing by zero and fails any
    // minimum share.
    return all != 0 ? static_cast<double>(near) / static_cast<double>(all) : 0.0;
}

class LandscapePlayTest : public ::testing::Test {
protected:
    // Runs the script in a fresh documents folder `D` of the default (tablet) window.
    int run(const std::string& script)
    {
        // Every run wipes the folder, so no save or config carries over. Dumps, traces and
        // pictures of the previous run go with it, so a test must read what it needs into strings
        // before it runs again.
        std::string ignored;
        runCommand("rm -rf " + dir_.file("D"), ignored);
        runCommand("mkdir -p " + dir_.file("D"), ignored);
        quietBonuses(dir_.file("D"));
        // The closing "quit" ends the program after the script. The script must end in a newline,
        // or "quit" would join its last command.
        dir_.write("s.txt", script + "quit\n");
        ProgramRun program = runProgram(dir_, "--headless --fixed-step 20 --documents " + dir_.file("D") +
                                                  " --trace " + dir_.file("D/t.txt") + " --script " +
                                                  dir_.file("s.txt"));
        // Both output streams are kept so that a failed exit code can be reported with what the
        // program printed.
        err_ = program.err + program.out;
        return program.code;
    }

    std::string file(const std::string& name) { return TempDir::read(dir_.file("D/" + name)); }
    std::string path(const std::string& name) { return dir_.file("D/" + name); }

    std::string prefix()
    {
        // The common start of the scripts: open the episode, switch to the game layout, and dump
        // the screen to a.txt once the waits have passed.
        return "wait 12\ncmd - play_episode main_game_1\nwait 30\ncmd - game_layout\nwait 40\ndump " + path("a.txt") +
               "\n";
    }

    TempDir dir_;
    std::string err_;
};

TEST_F(LandscapePlayTest, DragFireOntoWaterAcrossTheSides)
{
    std::string script = prefix();
    ASSERT_EQ(run(script), 0) << err_;
    const std::string a = file("a.txt");
    // Opens one group on each side at the places read from the first run. The dump and the
    // screenshot follow each other without a wait, so boxes from b.txt can be used to sample
    // field.png.
    script += "tap " + sideWidget(a, "left", "GroupImage", "Fire").centre() + "\nwait 20\ntap " +
              sideWidget(a, "right", "GroupImage", "Water").centre() + "\nwait 20\ndump " + path("b.txt") +
              "\nscreenshot " + path("field.png") + "\n";
    ASSERT_EQ(run(script), 0) << err_;
    const std::string b = file("b.txt");
    const LandscapeRect fire = sideWidget(b, "left", "ElementImage", "Fire0");
    const LandscapeRect water = sideWidget(b, "right", "ElementImage", "Water0");
    // Places read during an animation would be out of date by the time of the drag, so both sides
    // must be at rest in this dump.
    for (const char* side : {"left", "right"})
        EXPECT_EQ(dumpField(sideLine(b, side, "GroupLandscapeWidgetElements"), "animating"), "0") << b;
    const std::string fieldB = widgetLine(b, "game");
    EXPECT_EQ(dumpField(fieldB, "top"), "0") << fieldB;
    EXPECT_EQ(dumpField(fieldB, "busy"), "0") << fieldB;

    // The centres are read back from their text, so the moves are computed from the same rounded
    // numbers that "down" and "up" send.
    std::istringstream from(fire.centre());
    std::istringstream to(water.centre());
    float fx = 0, fy = 0, tx = 0, ty = 0;
    from >> fx >> fy;
    to >> tx >> ty;
    script += "down " + fire.centre() + "\n";
    // Five equal steps, the last one on the target: from x 100 to 600 the moves go to 200, 300,
    // 400, 500 and 600.
    for (int k = 1; k <= 5; ++k) {
        std::ostringstream move;
        move << "move " << fx + (tx - fx) * k / 5 << " " << fy + (ty - fy) * k / 5 << "\n";
        script += move.str();
    }
    script += "up " + water.centre() + "\nwait 150\ndump " + path("c.txt") + "\nscreenshot " + path("result.png") +
              "\ncmd cur_layout back\nwait 60\ndump " + path("d.txt") + "\n";
    ASSERT_EQ(run(script), 0) << err_;

    const std::string trace = file("t.txt");
    // These must appear in this order as line beginnings; other trace lines may stand between
    // them.
    const std::vector<std::string> expected = {
        "layout Groups",
        "sound group_open",
        "event e_group { \"group_id\" : \"Fire\", \"page_id\" : 0, \"action\" : \"open\" }",
        "event e_group { \"group_id\" : \"Water\", \"page_id\" : 1, \"action\" : \"open\" }",
        "sound element_click",
        "event event_element_reaction main_game_1 Fire,Water Steam 1",
        "message REACTION_ELEMENTS ",
        "layout Reaction",
        "layout ReactionResult",
        "sound synthesis_complete",
        "layout Groups",
    };
    std::vector<std::string> all = lines(trace);
    // The search resumes after the last match, so one line cannot serve two entries. That matters
    // for the second "layout Groups", and for "layout Reaction", which is also the beginning of
    // "layout ReactionResult".
    size_t next = 0;
    std::string document;
    for (const std::string& want : expected) {
        size_t found = std::string::npos;
        for (size_t i = next; i < all.size() && found == std::string::npos; ++i)
            if (all[i].rfind(want, 0) == 0)
                found = i;
        ASSERT_NE(found, std::string::npos) << want << "\n" << trace;
        // The wanted text ends in a space, so the rest of the line is the JSON document alone.
        if (want == "message REACTION_ELEMENTS ")
            document = all[found].substr(want.size());
        next = found + 1;
    }
    // Water (the target) first, then Fire, at their places in dump b.
    Json reaction(document);
    JsonNode elements = reaction.get("elements");
    // An assertion rather than an expectation, because the loop below indexes both children.
    ASSERT_EQ(elements.childCount(), 2);
    const LandscapeRect places[2] = {water, fire};
    const char* names[2] = {"Water", "Fire"};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(elements.at(i).get("name").asString(), names[i]);
        LandscapeRect rect = landscapeRect(elements.at(i).get("rect").asString());
        EXPECT_NEAR(rect.x, places[i].x, 0.01f);
        EXPECT_NEAR(rect.y, places[i].y, 0.01f);
        EXPECT_NEAR(rect.w, places[i].w, 0.01f);
        EXPECT_NEAR(rect.h, places[i].h, 0.01f);
    }
    EXPECT_NE(file("main_game_1_save.xml").find("\"Steam\""), std::string::npos);
    EXPECT_EQ(dumpField(widgetLine(file("d.txt"), "game"), "top"), "1") << file("d.txt");

    PngImage field;
    ASSERT_TRUE(field.load(path("field.png")));
    EXPECT_EQ(field.width, 1024u);
    EXPECT_EQ(field.height, 768u);
    EXPECT_GE(colourShare(field, fire, 0xE0502A), 0.2);
    EXPECT_GE(colourShare(field, water, 0x2A7FE0), 0.2);
    PngImage result;
    ASSERT_TRUE(result.load(path("result.png")));
    EXPECT_EQ(result.width, 1024u);
    EXPECT_EQ(result.height, 768u);
    LandscapeRect steam;
    // The box is zero unless a Steam image is found, so the width check below stops the test
    // before the picture is sampled at a meaningless place.
    for (const std::string& line : lines(file("c.txt")))
        if (line.find("ElementImage") != std::string::npos && line.find("element=Steam") != std::string::npos)
            steam = landscapeRect(dumpField(line, "screen"));
    ASSERT_GT(steam.w, 0.0f) << file("c.txt");
    EXPECT_GE(colourShare(result, steam, 0x6FB7D9), 0.2);
}

TEST_F(LandscapePlayTest, HintPairBlocksTheScreenUntilItReacts)
{
    // A run without the hint, to get the config values to compare with. Its 155 matches the 5 plus
    // 150 of the run below, so both last equally long.
    ASSERT_EQ(run(prefix() + "wait 155\n"), 0) << err_;
    const std::string before = file("config.txt");
    ASSERT_EQ(run(prefix() + "cmd layout_groups initialize\nwait 5\ndump " + path("e.txt") + "\nwait 150\n"), 0)
        << err_;
    const std::string e = file("e.txt");
    // The blocker stands on the screen itself, in front of everything.
    bool blocker = false;
    // Matching from position 0 with exactly four spaces fixes the depth in the widget tree; a
    // blocker nested deeper would not count.
    for (const std::string& line : lines(e))
        if (line.rfind("    JButton name=\"input_blocker\"", 0) == 0)
            blocker = dumpField(line, "frame") == "0,0,1024,768" && dumpField(line, "z") == "2000";
    EXPECT_TRUE(blocker) << e;
    EXPECT_EQ(dumpField(sideLine(e, "left", "GroupLandscapeWidgetElements"), "visible"), "1") << e;
    // The script sends no tap or drag, so the reaction must have come from the hint itself.
    EXPECT_NE(traceLine(file("t.txt"), "layout Reaction"), std::string::npos) << file("t.txt");
    // The hint must leave these three stored values as they are in the run without it.
    for (const char* good : {"hint1", "hint2", "hint3"})
        EXPECT_EQ(configValue(file("config.txt"), good), configValue(before, good)) << good;
}

// The toolbar's "log" opens the right side's log pane, which lists the
// reaction just made with its pictures; asked again it closes. Over the search
// panel it flips the search button to its normal state and back.
TEST_F(LandscapePlayTest, ToolbarLogShowsTheReactionOnTheRightSide)
{
    ASSERT_EQ(run(prefix()), 0) << err_;
    const std::string a = file("a.txt");
    float lx = 0, ly = 0, sx = 0, sy = 0;
    ASSERT_TRUE(dumpCentre(a, "log", lx, ly)) << a;
    ASSERT_TRUE(dumpCentre(a, "search_button_right", sx, sy)) << a;
    const std::string log = "tap " + std::to_string(lx) + " " + std::to_string(ly) + "\nwait 40\n";
    const std::string search = "tap " + std::to_string(sx) + " " + std::to_string(sy) + "\nwait 40\n";
    // The reaction is made first so that the log has an entry. The same log tap then opens the
    // pane (b), closes it (c), opens it over the search panel (d) and closes it again (e).
    ASSERT_EQ(run(prefix() + "react main_game_1 Water Fire\nwait 10\n" + log + "dump " + path("b.txt") +
                  "\nscreenshot " + path("log.png") + "\n" + log + "dump " + path("c.txt") + "\n" + search + log +
                  "dump " + path("d.txt") + "\n" + log + "dump " + path("e.txt") + "\n"),
              0)
        << err_;

    auto pane = [](const std::string& dump) {
        return dumpField(sideLine(dump, "right", "PaneControllerWidget"), "pane");
    };
    auto searchState = [](const std::string& dump) {
        return dumpField(widgetLine(dump, "search_button_right"), "state");
    };
    const std::string b = file("b.txt");
    EXPECT_EQ(pane(b), "log_panel") << b;
    std::vector<std::string> elements;
    // Holds the indent of the log item being read, or npos outside one. Deeper lines belong to the
    // item and a line at the same or a smaller indent ends it: with an item at 12, a line at 14 is
    // inside and the next at 12 is not.
    size_t itemIndent = std::string::npos;
    for (const std::string& line : sideLines(b, "right")) {
        if (line.find("ReactionLogItem name=") != std::string::npos)
            itemIndent = indentOf(line);
        else if (itemIndent != std::string::npos && indentOf(line) <= itemIndent)
            itemIndent = std::string::npos;
        else if (itemIndent != std::string::npos && line.find("ElementImage name=") != std::string::npos)
            elements.push_back(dumpField(line, "element"));
    }
    // The log's order is Fire, Water, Steam although the command named Water first. Exactly three
    // pictures also means that a single reaction is listed.
    EXPECT_EQ(elements, (std::vector<std::string>{"Fire", "Water", "Steam"})) << b;
    // Drawn where the dump places it, inside the pane.
    PngImage shot;
    ASSERT_TRUE(shot.load(path("log.png")));
    const LandscapeRect steam = sideWidget(b, "right", "ElementImage", "Steam");
    // The window is 1024 wide, so its right half starts at 512; the picture must lie past that.
    EXPECT_GE(steam.x, 520.0f);
    EXPECT_GE(colourShare(shot, steam, 0x6FB7D9), 0.2);

    // Closing the log returns to whichever pane was there before: the game here, the search panel
    // in e.txt. The search button's state is empty while the log covers the search panel and
    // "close" once the panel shows again.
    EXPECT_EQ(pane(file("c.txt")), "game");
    EXPECT_EQ(pane(file("d.txt")), "log_panel");
    EXPECT_EQ(searchState(file("d.txt")), "");
    EXPECT_EQ(pane(file("e.txt")), "search_panel");
    EXPECT_EQ(searchState(file("e.txt")), "close");
}

} // namespace
