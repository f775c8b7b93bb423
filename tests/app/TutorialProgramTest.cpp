// The first-reaction tutorial on the tablet window: arrows at the first group,
// the second, the two elements, then the note at the new element's group,
// each run growing the last one's script with places read from its dump; the
// first arrow on the phone; and the shop's light arrow once the light has run
// out.
#include "ProgramSupport.h"
#include "platform/host/PngImage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    std::string centre() const
    {
        std::ostringstream out;
        out << x + w / 2 << " " << y + h / 2;
        return out.str();
    }
};

Rect rectOf(const std::string& text)
{
    Rect r;
    std::sscanf(text.c_str(), "%f,%f,%f,%f", &r.x, &r.y, &r.w, &r.h);
    return r;
}

// The `screen=` of the n-th widget of that class and name in the dump (the
// left side's come before the right side's).
Rect nthScreen(const std::string& dump, const std::string& kind, const std::string& name, int n)
{
    for (const std::string& line : lines(dump)) {
        if (line.find(kind + " name=\"" + name + "\"") == std::string::npos || dumpField(line, "screen").empty())
            continue;
        if (n-- == 0)
            return rectOf(dumpField(line, "screen"));
    }
    ADD_FAILURE() << kind << " " << name << "\n" << dump;
    return Rect{};
}

// The arrow's line: its `base=` and its frame.
std::string arrowLine(const std::string& dump, const std::string& name)
{
    for (const std::string& line : lines(dump))
        if (line.find("TutorialArrow name=\"" + name + "\"") != std::string::npos)
            return line;
    return "";
}

void expectBaseNear(const std::string& line, float x, float y)
{
    float bx = 0, by = 0;
    ASSERT_EQ(std::sscanf(dumpField(line, "base").c_str(), "%f,%f", &bx, &by), 2) << line;
    EXPECT_NEAR(bx, x, 1.0f) << line;
    EXPECT_NEAR(by, y, 1.0f) << line;
}

class TutorialProgramTest : public ::testing::Test {
protected:
    int run(const std::string& script, const std::string& bundle = "")
    {
        std::string ignored;
        runCommand("rm -rf " + dir_.file("D"), ignored);
        runCommand("mkdir -p " + dir_.file("D"), ignored);
        quietBonuses(dir_.file("D"));
        if (!config_.empty())
            std::ofstream(dir_.file("D/config.txt"), std::ios::app) << config_;
        dir_.write("s.txt", script + "quit\n");
        ProgramRun program =
            runProgram(dir_, std::string(bundle.empty() ? "" : "--bundle " + bundle + " ") + options_ + "--headless --fixed-step 20 --documents " +
                                 dir_.file("D") + " --trace " + dir_.file("D/t.txt") + " --script " + dir_.file("s.txt"));
        err_ = program.err + program.out;
        return program.code;
    }
    std::string file(const std::string& name) { return TempDir::read(dir_.file("D/" + name)); }
    std::string path(const std::string& name) { return dir_.file("D/" + name); }

    TempDir dir_;
    std::string err_;
    std::string config_;
    std::string options_;
};

} // namespace

TEST_F(TutorialProgramTest, FirstReactionOnTheTablet)
{
    std::string script = "wait 12\ncmd - play_episode main_game_1\nwait 30\ncmd - game_layout\nwait 40\ndump " +
                         path("a.txt") + "\nscreenshot " + path("arrow.png") + "\n";
    ASSERT_EQ(run(script), 0) << err_;
    const std::string a = file("a.txt");
    const Rect fireButton = nthScreen(a, "GroupImage", "Fire", 0);
    const std::string expand = arrowLine(a, "arrow_group_expand");
    EXPECT_EQ(dumpField(expand, "visible"), "1") << expand;
    // From below the tile: the tiles beside it in the row stay clear.
    expectBaseNear(expand, fireButton.x + fireButton.w / 2, fireButton.y + fireButton.h / 2 + fireButton.h / 2.2f);

    // The arrow's colour lies inside its frame; its plate covers neither Fire's
    // button nor the element counter.
    PngImage shot;
    ASSERT_TRUE(shot.load(path("arrow.png")));
    const Rect frame = rectOf(dumpField(expand, "frame"));
    size_t coloured = 0;
    for (int y = static_cast<int>(frame.y); y < static_cast<int>(frame.y + frame.h); ++y) {
        for (int x = static_cast<int>(frame.x); x < static_cast<int>(frame.x + frame.w); ++x) {
            if (x < 0 || y < 0 || x >= static_cast<int>(shot.width) || y >= static_cast<int>(shot.height))
                continue;
            const size_t at = (static_cast<size_t>(y) * shot.width + static_cast<size_t>(x)) * 4;
            coloured += std::abs(shot.rgba[at] - 255) <= 24 && std::abs(shot.rgba[at + 1] - 64) <= 24 &&
                        std::abs(shot.rgba[at + 2] - 200) <= 24;
        }
    }
    EXPECT_GT(coloured, 100u);
    for (const char* name : {"arrow_group_expand", "arrow_goal"}) {
        float bx = 0, by = 0;
        std::sscanf(dumpField(arrowLine(a, name), "base").c_str(), "%f,%f", &bx, &by);
        const std::string plate = widgetLine(a.substr(a.find(arrowLine(a, name))), "plate");
        const Rect p = rectOf(dumpField(plate, "frame"));
        const Rect counter = rectOf(dumpField(widgetLine(a, "status_bar_elements"), "frame"));
        for (const Rect& other : {fireButton, counter}) {
            const bool overlap = bx + p.x < other.x + other.w && other.x < bx + p.x + p.w &&
                                 by + p.y < other.y + other.h && other.y < by + p.y + p.h;
            EXPECT_FALSE(overlap) << name << " " << plate;
        }
    }

    script += "tap " + fireButton.centre() + "\nwait 20\ndump " + path("b.txt") + "\n";
    ASSERT_EQ(run(script), 0) << err_;
    const std::string b = file("b.txt");
    const Rect earthButton = nthScreen(b, "GroupImage", "Earth", 1);
    expectBaseNear(arrowLine(b, "arrow_group_expand"), earthButton.x + earthButton.w / 2,
                   earthButton.y + earthButton.h / 2 + earthButton.h / 2.2f);

    script += "tap " + earthButton.centre() + "\nwait 20\ndump " + path("c.txt") + "\n";
    ASSERT_EQ(run(script), 0) << err_;
    const std::string c = file("c.txt");
    const Rect fire = nthScreen(c, "ElementImage", "Fire0", 0);
    const Rect earth = nthScreen(c, "ElementImage", "Earth0", 0);
    expectBaseNear(arrowLine(c, "arrow_element"), fire.x + fire.w / 2 + fire.w / 2.2f, fire.y + fire.h / 2);

    script += "tap " + fire.centre() + "\nwait 10\ntap " + earth.centre() +
              "\nwait 150\ncmd cur_layout back\nwait 60\ntap " + fireButton.centre() + "\nwait 20\n";
    ASSERT_EQ(run(script), 0) << err_;
    const std::string trace = file("t.txt");
    EXPECT_EQ(missingInOrder(trace, {"layout Groups", "tutorial arrow arrow_goal TUTORIAL_GOAL",
                                     "tutorial arrow arrow_group_expand TUTORIAL_TAP_GROUP_TO_EXPAND_L",
                                     "tutorial arrow arrow_group_expand TUTORIAL_TAP_GROUP_TO_EXPAND_R",
                                     "tutorial arrow arrow_element TUTORIAL_TAP_ELEMENT",
                                     "tutorial arrow arrow_element TUTORIAL_TAP_ELEMENT",
                                     "event event_element_reaction main_game_1 Earth,Fire Lava 1",
                                     "tutorial step tut_1_lava 1", "layout Reaction", "layout ReactionResult",
                                     "layout Groups", "tutorial arrow arrow_group_expand TUTORIAL_NOTE_NEW_ELEMENT",
                                     "tutorial step tut_1_lava 2", "tutorial step tut_1_lava 999",
                                     "event event_tutorial_complete"}),
              "")
        << trace;
    size_t completions = 0;
    for (const std::string& line : lines(trace))
        completions += line.rfind("event event_tutorial_complete", 0) == 0;
    EXPECT_EQ(completions, 1u);
    EXPECT_EQ(configValue(file("config.txt"), "tutorial_complete"), "1");
    EXPECT_NE(file("main_game_1_save.xml").find("id=\"tut_1_lava\" state=\"999\""), std::string::npos)
        << file("main_game_1_save.xml");
}

TEST_F(TutorialProgramTest, TheFirstArrowOnThePhonePointsAtFire)
{
    options_ = "--profile phone ";
    ASSERT_EQ(run("wait 12\ncmd - play_episode main_game_1\nwait 30\ncmd - game_layout\nwait 40\ndump " +
                  path("a.txt") + "\n"),
              0)
        << err_;
    EXPECT_EQ(missingInOrder(file("t.txt"), {"layout Groups",
                                             "tutorial arrow arrow_group_expand TUTORIAL_TAP_GROUP_TO_EXPAND_L"}),
              "")
        << file("t.txt");
    // The portrait groups list's buttons: "icon group=NAME screen=x,y,w,h".
    const std::string a = file("a.txt");
    Rect fire;
    for (const std::string& line : lines(a))
        if (line.rfind("  icon group=Fire ", 0) == 0)
            fire = rectOf(dumpField(line, "screen"));
    ASSERT_GT(fire.w, 0.0f) << a;
    const std::string expand = arrowLine(a, "arrow_group_expand");
    EXPECT_EQ(dumpField(expand, "visible"), "1") << expand;
    expectBaseNear(expand, fire.x + fire.w / 2 + fire.w / 2.2f, fire.y + fire.h / 2);
}

TEST_F(TutorialProgramTest, TheShopPointsAtTheLightOnceItRanOut)
{
    const std::string bundle = f2pBundle(dir_);
    ASSERT_FALSE(bundle.empty());
    config_ = "glow_end_count 1\ninitgame_params_light_type 2\n";
    ASSERT_EQ(run("wait 12\ncmd - layout Shop\nwait 30\ndump " + path("e.txt") + "\n", bundle), 0) << err_;
    EXPECT_EQ(missingInOrder(file("t.txt"), {"tutorial arrow arrow_goal TUT_GLOW_END_SECOND_SHOP"}), "")
        << file("t.txt");
    const std::string e = file("e.txt");
    const std::string arrow = arrowLine(e, "arrow_goal");
    ASSERT_FALSE(arrow.empty()) << e;
    EXPECT_EQ(configValue(file("config.txt"), "glow_end_count"), "2");
}

namespace {

// A rectangle on the design screen from the dump: the widget's frame moved by
// the origins of its ancestors, as their lines above it give them.
Rect screenFrame(const std::vector<std::string>& all, size_t i, const std::string& field = "frame")
{
    Rect r = rectOf(dumpField(all[i], field));
    addAncestorOrigins(all, i, r.x, r.y);
    return r;
}

bool overlaps(const Rect& a, const Rect& b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::string text(const Rect& r)
{
    std::ostringstream out;
    out << r.x << "," << r.y << "," << r.w << "," << r.h;
    return out.str();
}

// The shown arrow a player follows (the goal arrow only informs): where its
// tip stands at rest on the screen, and its plate where it is now.
struct Followed {
    std::string name;
    std::string key;
    float x = 0, y = 0;
    Rect plate;
};

bool shownArrow(const std::string& dump, Followed& out)
{
    const std::vector<std::string> all = lines(dump);
    bool found = false;
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].find("TutorialArrow name=") == std::string::npos || dumpField(all[i], "visible") != "1" ||
            dumpField(all[i], "key") == "TUTORIAL_GOAL")
            continue;
        Followed arrow;
        arrow.key = dumpField(all[i], "key");
        arrow.name = all[i].substr(all[i].find("name=\"") + 6);
        arrow.name = arrow.name.substr(0, arrow.name.find('"'));
        const Rect at = screenFrame(all, i);
        const Rect own = rectOf(dumpField(all[i], "frame"));
        float bx = 0, by = 0;
        std::sscanf(dumpField(all[i], "base").c_str(), "%f,%f", &bx, &by);
        arrow.x = at.x - own.x + bx;
        arrow.y = at.y - own.y + by;
        for (size_t j = i + 1; j < all.size() && indentOf(all[j]) > indentOf(all[i]); ++j)
            if (all[j].find("name=\"plate\"") != std::string::npos)
                arrow.plate = screenFrame(all, j);
        out = arrow;
        found = true;
    }
    return found;
}

// The screen rectangle of a group button or an element the tutorial leads to:
// on the tablet the `n`-th GroupImage or ElementImage of that name (left
// side first), on the phone the groups screen's icon or pane element line.
// The height of an element's caption under its picture.
constexpr float kCaption = 20.0f;

Rect targetRect(const std::string& dump, bool phone, bool element, const std::string& name, int n)
{
    if (!phone)
        return nthScreen(dump, element ? "ElementImage" : "GroupImage", element ? name + "0" : name, n);
    const std::string prefix = element ? "    element name=" + name + " " : "  icon group=" + name + " ";
    for (const std::string& line : lines(dump))
        if (line.rfind(prefix, 0) == 0)
            return rectOf(dumpField(line, "screen"));
    return Rect{};
}

// Every group button or element picture shown on the screen with the size
// of `like` (so the pane headers are left out), an element with the caption
// under it.
std::vector<Rect> alike(const std::string& dump, bool phone, bool element, const Rect& like)
{
    std::vector<Rect> found;
    const std::vector<std::string> all = lines(dump);
    for (size_t i = 0; i < all.size(); ++i) {
        const std::string& line = all[i];
        bool shown = true;
        Rect r;
        if (phone) {
            if (line.rfind(element ? "    element name=" : "  icon group=", 0) != 0)
                continue;
            r = rectOf(dumpField(line, "screen"));
        } else {
            if (line.find(element ? "ElementImage name=" : "GroupImage name=") == std::string::npos ||
                dumpField(line, "screen").empty())
                continue;
            r = rectOf(dumpField(line, "screen"));
            size_t level = indentOf(line);
            for (size_t j = i; j-- > 0 && level > 0 && shown;) {
                if (indentOf(all[j]) >= level)
                    continue;
                level = indentOf(all[j]);
                shown = dumpField(all[j], "visible") != "0";
            }
            shown = shown && dumpField(line, "visible") == "1";
        }
        if (!shown || std::abs(r.w - like.w) > 1.0f || std::abs(r.h - like.h) > 1.0f)
            continue;
        if (element)
            r.h += kCaption;
        found.push_back(r);
    }
    return found;
}

// The arrow's plate at rest: its tip at the arrow's base.
Rect restingPlate(const std::string& dump, const Followed& arrow)
{
    const std::string line = arrowLine(dump, arrow.name);
    const Rect own = rectOf(dumpField(line, "frame"));
    float bx = 0, by = 0;
    std::sscanf(dumpField(line, "base").c_str(), "%f,%f", &bx, &by);
    Rect plate = arrow.plate;
    plate.x -= own.x - bx;
    plate.y -= own.y - by;
    return plate;
}

// The arrow's plate at rest, widened by the swing of the arrow along the way
// it points, lies on the screen.
void expectPlateOnScreenThroughTheSwing(const std::string& dump, const Followed& arrow, float width, float height)
{
    constexpr float kSwing = 6.0f;
    const std::string line = arrowLine(dump, arrow.name);
    const Rect plate = restingPlate(dump, arrow);
    const std::string picture = childWidgetLine(dump.substr(dump.find(line)), arrow.name, "arrow");
    const bool sideways = picture.find("_left.png") != std::string::npos || picture.find("_right.png") != std::string::npos;
    const float sx = sideways ? kSwing : 0.0f, sy = sideways ? 0.0f : kSwing;
    EXPECT_TRUE(plate.x - sx >= 0.0f && plate.y - sy >= 0.0f && plate.x + plate.w + sx <= width &&
                plate.y + plate.h + sy <= height)
        << arrow.name << " " << arrow.key << ": plate " << text(plate) << " swings off the screen";
}

} // namespace

// A new player who taps exactly where each arrow points makes Lava on both
// profiles: the arrows are followed by their places in the dump. Each arrow
// points into its target, and its plate stays on the screen, off that target,
// the next one the player must tap and every other button or element like
// them (with the captions of the elements).
struct TutorialArrowProfile {
    const char* name;
    const char* option;
    float width, height;
};

// One profile per test, so that each run of ten program starts stays one
// ctest entry of moderate length.
class TutorialArrowsTest : public TutorialProgramTest, public ::testing::WithParamInterface<TutorialArrowProfile> {};

TEST_P(TutorialArrowsTest, FollowingTheArrowsReachesTheFirstReaction)
{
    struct Target {
        bool element;
        const char* name;
        int n;
    };
    // Fire's group, Earth's group, then the elements Fire and Earth.
    const Target targets[] = {{false, "Fire", 0}, {false, "Earth", 1}, {true, "Fire", 0}, {true, "Earth", 0}};
    const TutorialArrowProfile& profile = GetParam();
    {
        options_ = profile.option;
        const bool phone = std::string(profile.name) == "phone";
        std::string script = "wait 12\ncmd - play_episode main_game_1\nwait 30\ncmd - game_layout\nwait 40\n";
        for (int step = 0; step < 4; ++step) {
            SCOPED_TRACE(step);
            const std::string dump = path("step.txt");
            const std::string shot = dir_.file(std::string(profile.name) + "_arrow_" + std::to_string(step) + ".png");
            ASSERT_EQ(run(script + "dump " + dump + "\nscreenshot " + shot + "\n"), 0) << err_;
            const std::string d = file("step.txt");
            Followed arrow;
            ASSERT_TRUE(shownArrow(d, arrow)) << d;
            const Target& t = targets[step];
            const Rect target = targetRect(d, phone, t.element, t.name, t.n);
            EXPECT_TRUE(arrow.x >= target.x && arrow.x <= target.x + target.w && arrow.y >= target.y &&
                        arrow.y <= target.y + target.h)
                << arrow.name << " at " << arrow.x << "," << arrow.y << " outside " << text(target);
            EXPECT_GE(arrow.plate.x, 0.0f) << text(arrow.plate);
            EXPECT_GE(arrow.plate.y, 0.0f) << text(arrow.plate);
            EXPECT_LE(arrow.plate.x + arrow.plate.w, profile.width) << text(arrow.plate);
            EXPECT_LE(arrow.plate.y + arrow.plate.h, profile.height) << text(arrow.plate);
            std::vector<Rect> covered = alike(d, phone, t.element, target);
            if (step + 1 < 4) {
                const Target& n = targets[step + 1];
                Rect next = targetRect(d, phone, n.element, n.name, n.n);
                next.h += n.element ? kCaption : 0.0f;
                covered.push_back(next);
            }
            EXPECT_GE(covered.size(), 2u);
            for (const Rect& other : covered)
                EXPECT_FALSE(overlaps(arrow.plate, other)) << text(arrow.plate) << " covers " << text(other);
            std::ostringstream tap;
            tap << "tap " << arrow.x << " " << arrow.y << "\nwait " << (step == 3 ? 150 : 30) << "\n";
            script += tap.str();
        }
        ASSERT_EQ(run(script + "dump " + path("end.txt") + "\nscreenshot " + dir_.file(std::string(profile.name) + "_result.png") +
                      "\n"),
                  0)
            << err_;
        EXPECT_EQ(missingInOrder(file("t.txt"), {"event event_element_reaction main_game_1 Earth,Fire Lava 1",
                                                 "layout ReactionResult"}),
                  "")
            << file("t.txt");
        EXPECT_NE(file("end.txt").find("current=ReactionResult"), std::string::npos);

        // Back on the groups the note points at the new element's group; its
        // plate stays on the screen through the arrow's whole swing.
        const std::string result = script + "wait 150\n";
        script = result + "cmd cur_layout back\nwait 60\n";
        ASSERT_EQ(run(script + "dump " + path("note.txt") + "\nscreenshot " +
                      dir_.file(std::string(profile.name) + "_note.png") + "\n"),
                  0)
            << err_;
        const std::string note = file("note.txt");
        Followed arrow;
        ASSERT_TRUE(shownArrow(note, arrow)) << note;
        EXPECT_EQ(arrow.key, "TUTORIAL_NOTE_NEW_ELEMENT");
        expectPlateOnScreenThroughTheSwing(note, arrow, profile.width, profile.height);

        // The first visit to the planet right after the reaction: the note
        // points at the way back, beside the planet's own arrow to it; both
        // plates can be read, on the screen and apart.
        ASSERT_EQ(run(result + "cmd - layout Planet\nwait 650\ndump " + path("planet.txt") + "\nscreenshot " +
                      dir_.file(std::string(profile.name) + "_planet.png") + "\n"),
                  0)
            << err_;
        const std::string planet = file("planet.txt");
        std::vector<Rect> plates;
        for (const char* name : {"arrow_group_expand", "back_popup"}) {
            const std::string line = arrowLine(planet, name);
            ASSERT_EQ(dumpField(line, "visible"), "1") << name << "\n" << planet;
            Followed shown;
            shown.name = name;
            shown.key = dumpField(line, "key");
            const std::vector<std::string> all = lines(planet);
            for (size_t i = 0; i < all.size(); ++i) {
                if (all[i] != line)
                    continue;
                for (size_t j = i + 1; j < all.size() && indentOf(all[j]) > indentOf(all[i]); ++j)
                    if (all[j].find("name=\"plate\"") != std::string::npos)
                        shown.plate = screenFrame(all, j);
            }
            ASSERT_GT(shown.plate.w, 0.0f) << name;
            expectPlateOnScreenThroughTheSwing(planet, shown, profile.width, profile.height);
            plates.push_back(restingPlate(planet, shown));
        }
        EXPECT_FALSE(overlaps(plates[0], plates[1])) << text(plates[0]) << " " << text(plates[1]);
    }
}

INSTANTIATE_TEST_SUITE_P(Profiles, TutorialArrowsTest,
                         ::testing::Values(TutorialArrowProfile{"tablet", "", 1024, 768}, TutorialArrowProfile{"phone", "--profile phone ", 320, 568}),
                         [](const ::testing::TestParamInfo<TutorialArrowProfile>& info) { return std::string(info.param.name); });
