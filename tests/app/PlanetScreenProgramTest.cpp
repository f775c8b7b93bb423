// End to end on the planet screen: the first visit as a person would make it
// (intro, drag, wheel, double tap, back; tablet), new elements brought in with
// a mission offered and described and the cinema replayed (tablet and phone),
// and a completed mission's reward collected with the back key (tablet).
#include "ProgramSupport.h"
#include "platform/host/PngImage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The planet widget's frame origin in a dump.
Point planetOrigin(const std::string& dump)
{
    float x = 0, y = 0, w = 0, h = 0;
    std::sscanf(dumpField(widgetLine(dump, "Planet"), "frame").c_str(), "%f,%f,%f,%f", &x, &y, &w, &h);
    return Point{x, y};
}

float planetScale(const std::string& dump)
{
    float scale = 0;
    std::sscanf(dumpField(widgetLine(dump, "Planet"), "scale").c_str(), "%f", &scale);
    return scale;
}

// The line of the planet widget (not its screen, also named "Planet").
std::string planetLine(const std::string& dump)
{
    for (const std::string& line : lines(dump))
        if (line.find("PlanetWidget name=\"Planet\"") != std::string::npos)
            return line;
    return "";
}

ProgramRun run(const TempDir& dir, const std::string& docs, const std::string& script,
               const std::string& profile = "", const std::string& env = "")
{
    dir.write("s.txt", script);
    return runProgram(dir, profile + "--headless --fixed-step 20 --documents " + docs + " --trace " + docs +
                               "/t.txt --script " + dir.file("s.txt"), env);
}

// The share of pixels whose channels differ by more than 30 in all between two
// pictures of the same size.
double differingShare(const PngImage& a, const PngImage& b)
{
    if (a.width != b.width || a.height != b.height || a.width == 0 || a.height == 0)
        return 0.0;
    size_t count = 0;
    for (size_t at = 0; at + 3 < a.rgba.size(); at += 4)
        count += std::abs(a.rgba[at] - b.rgba[at]) + std::abs(a.rgba[at + 1] - b.rgba[at + 1]) +
                         std::abs(a.rgba[at + 2] - b.rgba[at + 2]) >
                 30;
    return static_cast<double>(count) / (static_cast<double>(a.width) * a.height);
}

// "R,G,B" of the picture's pixel at a place on the 1024 x 768 design screen.
std::string colourAt(const PngImage& image, float x, float y)
{
    const size_t px = static_cast<size_t>(x * static_cast<float>(image.width) / 1024.0f);
    const size_t py = static_cast<size_t>(y * static_cast<float>(image.height) / 768.0f);
    if (image.width == 0 || px >= image.width || py >= image.height)
        return "";
    const size_t at = (py * image.width + px) * 4;
    return std::to_string(image.rgba[at]) + "," + std::to_string(image.rgba[at + 1]) + "," +
           std::to_string(image.rgba[at + 2]);
}

bool colourNear(const std::string& colour, int r, int g, int b, int tolerance)
{
    int cr = -1000, cg = -1000, cb = -1000;
    std::sscanf(colour.c_str(), "%d,%d,%d", &cr, &cg, &cb);
    return std::abs(cr - r) <= tolerance && std::abs(cg - g) <= tolerance && std::abs(cb - b) <= tolerance;
}

struct ScreenBox {
    std::string name;
    float x = 0, y = 0, w = 0, h = 0;
};

// The buttons on screen in the dump's tree of the named screen: visible with
// every ancestor, their frames carried to the screen by the ancestors' origins.
std::vector<ScreenBox> shownButtons(const std::string& dump, const std::string& screen)
{
    std::vector<ScreenBox> found;
    const std::vector<std::string> all = lines(dump);
    size_t first = 0;
    while (first < all.size() && all[first].find(" name=\"" + screen + "\"") == std::string::npos)
        ++first;
    if (first == all.size())
        return found;
    const size_t base = indentOf(all[first]);
    for (size_t i = first; i < all.size() && (i == first || indentOf(all[i]) > base); ++i) {
        const std::string& line = all[i];
        if (line.compare(indentOf(line), 8, "JButton ") != 0)
            continue;
        ScreenBox box;
        box.name = line.substr(line.find(" name=") + 6, line.find(" frame=") - line.find(" name=") - 6);
        std::sscanf(dumpField(line, "frame").c_str(), "%f,%f,%f,%f", &box.x, &box.y, &box.w, &box.h);
        bool shown = dumpField(line, "visible") == "1";
        size_t level = indentOf(line);
        for (size_t j = i; j-- > first && shown && level > base;) {
            if (indentOf(all[j]) >= level)
                continue;
            level = indentOf(all[j]);
            shown = dumpField(all[j], "visible") == "1";
            float ax = 0, ay = 0, aw = 0, ah = 0;
            if (std::sscanf(dumpField(all[j], "frame").c_str(), "%f,%f,%f,%f", &ax, &ay, &aw, &ah) == 4 &&
                j != first) {
                box.x += ax;
                box.y += ay;
            }
        }
        if (shown)
            found.push_back(box);
    }
    return found;
}

// No two of the boxes overlap.
void expectApart(const std::vector<ScreenBox>& boxes)
{
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const ScreenBox& p = boxes[i];
            const ScreenBox& q = boxes[j];
            EXPECT_FALSE(p.x < q.x + q.w && q.x < p.x + p.w && p.y < q.y + q.h && q.y < p.y + p.h)
                << p.name << " and " << q.name;
        }
}

// A "mission_save.xml" holding one mission, its target, whether it is
// complete, the reactions counted, the number the mission was made at and the
// reaction it was made at.
void writeOneMission(const std::string& docs, const std::string& target, bool complete, int reactions, int created,
                     int madeAt)
{
    std::ofstream(docs + "/mission_save.xml")
        << "<Planet>\n\t<Mission reactionCount=\"" << reactions << "\" missionCreatedNumber=\"" << created
        << "\" enabled=\"0\" missionCount=\"0\">\n\t\t<Mission id=\"" << target << "\" complete=\""
        << (complete ? 1 : 0) << "\" reaction_number=\"" << madeAt
        << "\">\n\t\t\t<LastShowTime>0</LastShowTime>\n\t\t\t<EndTime>0</EndTime>\n\t\t</Mission>\n"
           "\t</Mission>\n</Planet>\n";
}

// The target of the first mission listed in a "mission_save.xml".
std::string firstMissionTarget(const std::string& save)
{
    TiXmlDocument document;
    document.Parse(save.c_str());
    const TiXmlElement* manager =
        document.RootElement() != nullptr ? document.RootElement()->FirstChildElement("Mission") : nullptr;
    const TiXmlElement* mission = manager != nullptr ? manager->FirstChildElement("Mission") : nullptr;
    return mission != nullptr && mission->Attribute("id") != nullptr ? mission->Attribute("id") : "";
}

// The "showed" time of the planet element with the id in a "planet_save.xml"; -1 for none.
long long showedTime(const std::string& save, const std::string& id)
{
    TiXmlDocument document;
    document.Parse(save.c_str());
    const TiXmlElement* list =
        document.RootElement() != nullptr ? document.RootElement()->FirstChildElement("Elements") : nullptr;
    for (const TiXmlElement* e = list != nullptr ? list->FirstChildElement("Element") : nullptr; e != nullptr;
         e = e->NextSiblingElement("Element")) {
        const TiXmlElement* showed = e->FirstChildElement("showed");
        if (e->Attribute("id") != nullptr && id == e->Attribute("id") && showed != nullptr && showed->GetText())
            return std::atoll(showed->GetText());
    }
    return -1;
}

constexpr long long kClockStart = 1767225600;

// The dump line of the cinema's bar (the toolbar's cinema button has its name too).
std::string cinemaBarLine(const std::string& dump)
{
    for (const std::string& line : lines(dump))
        if (line.compare(indentOf(line), 21, "Widget name=\"cinema\" ") == 0)
            return line;
    return "";
}

} // namespace

TEST(PlanetScreenProgram, FirstVisitAsAPersonWouldMakeIt)
{
    // Fixed-step runs repeat exactly: a first run up to the end of the intro
    // gives the planet's place for the touches of the second, whole run.
    TempDir dir;
    const std::string opening = "wait 12\ncmd - layout Planet crossfade\nwait 10\nkey back\nwait 2\n";
    const std::string probe = dir.file("P");
    quietBonuses(probe);
    ProgramRun first = run(dir, probe, opening + "dump " + probe + "/a.txt\nwait 750\ndump " + probe + "/b.txt\nquit\n");
    ASSERT_EQ(first.code, 0) << first.err;
    const Point origin = planetOrigin(planetLine(TempDir::read(probe + "/b.txt")));
    const Point down{origin.x + 280, origin.y + 280};

    const std::string docs = dir.file("D");
    quietBonuses(docs);
    std::string script = opening + "dump " + docs + "/a.txt\nwait 750\ndump " + docs + "/b.txt\nscreenshot " + docs +
                         "/intro.png\n";
    script += "down " + at(down) + "\n";
    for (int i = 1; i <= 5; ++i)
        script += "move " + at(Point{down.x + 30 * i, down.y - 12 * i}) + "\n";
    const Point end{down.x + 150, down.y - 60};
    script += "move " + at(end) + "\nup " + at(end) + "\nwait 5\ndump " + docs + "/c.txt\nwheel 0 -400\nwait 5\n"
              "dump " + docs + "/d.txt\n";
    ProgramRun second = run(dir, docs, script + "quit\n");
    ASSERT_EQ(second.code, 0) << second.err;
    // The double tap at the planet's centre after the wheel.
    const Point zoomed = planetOrigin(planetLine(TempDir::read(docs + "/d.txt")));
    const Point tap{zoomed.x + 280, zoomed.y + 280};
    std::filesystem::remove_all(docs);
    quietBonuses(docs);
    script += "tap " + at(tap) + "\nwait 2\ntap " + at(tap) + "\nwait 50\ndump " + docs + "/e.txt\nscreenshot " + docs +
              "/centred.png\nkey back\nwait 40\ndump " + docs + "/f.txt\nquit\n";
    ProgramRun third = run(dir, docs, script);
    ASSERT_EQ(third.code, 0) << third.err;

    const std::string a = TempDir::read(docs + "/a.txt");
    const std::string b = TempDir::read(docs + "/b.txt");
    EXPECT_NE(a.find("current=Planet"), std::string::npos);
    EXPECT_NE(dumpField(planetLine(a), "rot"), "");
    EXPECT_GT(planetScale(planetLine(a)), 1.0f);
    EXPECT_LT(planetScale(planetLine(a)), 1.75f);
    EXPECT_FLOAT_EQ(planetScale(planetLine(b)), 1.75f);
    EXPECT_EQ(configValue(TempDir::read(docs + "/config.txt"), "showed_intro"), "1");
    const Point moved = planetOrigin(planetLine(TempDir::read(docs + "/c.txt")));
    EXPECT_NEAR(moved.x - origin.x, 150.0f, 0.5f);
    EXPECT_NEAR(moved.y - origin.y, -60.0f, 0.5f);
    EXPECT_NEAR(planetScale(planetLine(TempDir::read(docs + "/d.txt"))), 1.45f, 0.001f);
    const std::string e = TempDir::read(docs + "/e.txt");
    const Point centred = planetOrigin(planetLine(e));
    EXPECT_NEAR(centred.x + 280, 512.0f, 0.5f);
    EXPECT_NEAR(centred.y + 280, 384.0f, 0.5f);
    // The recentred globe shows its centre spot in the middle of the screen,
    // which the interface leaves free, and the picture has changed from the
    // intro's; no two buttons on the screen overlap.
    PngImage intro;
    PngImage recentred;
    ASSERT_TRUE(intro.load(docs + "/intro.png"));
    ASSERT_TRUE(recentred.load(docs + "/centred.png"));
    EXPECT_EQ(recentred.width, 1024u);
    EXPECT_EQ(recentred.height, 768u);
    EXPECT_GE(differingShare(intro, recentred), 0.1);
    const std::string middle = colourAt(recentred, 512, 384);
    EXPECT_TRUE(colourNear(middle, 230, 70, 170, 24)) << middle;
    const std::vector<ScreenBox> buttons = shownButtons(e, "Planet");
    EXPECT_GE(buttons.size(), 4u) << e;
    expectApart(buttons);
    EXPECT_NE(TempDir::read(docs + "/f.txt").find("current=MainMenu"), std::string::npos);
    EXPECT_EQ(missingInOrder(TempDir::read(docs + "/t.txt"),
                             {"event e_planet_show_intro { \"cmd\" : \"play\" }", "tutorial complete tut_planet_1",
                              "event e_show_tut_02", "tutorial arrow back_popup PLANET_HINT1",
                              "event e_stop_show_intro", "event e_stop_twist_planet",
                              "message msg_id_transition_from_planet Planet", "command - layout back crossfade",
                              "layout MainMenu"}),
              "");
}

// The first visit's close-up on both profiles, with one mission offered:
// every element disc the intro shows lies whole on the screen, apart from the
// others, and so does the plate of the arrow back to the elements, which
// leaves the mission's card, the cinema's card and every button but its
// target in sight.
TEST(PlanetScreenProgram, TheFirstViewHoldsItsDiscsAndTheArrowsPlate)
{
    struct Profile {
        const char* name;
        float width, height;
    };
    for (const Profile& p : {Profile{"tablet", 1024, 768}, Profile{"phone", 320, 568}}) {
        SCOPED_TRACE(p.name);
        TempDir dir;
        const std::string docs = dir.file("D");
        quietBonuses(docs);
        writeOneMission(docs, "Plant", false, 2, 1, 1);
        ProgramRun result = run(dir, docs,
                                "wait 12\ncmd - layout Planet crossfade\nwait 760\ndump " + docs + "/a.txt\nscreenshot " +
                                    dir.file(std::string("planet_") + p.name + "_first_view.png") + "\nquit\n",
                                std::string("--profile ") + p.name + " ");
        ASSERT_EQ(result.code, 0) << result.err;
        EXPECT_EQ(missingInOrder(TempDir::read(docs + "/t.txt"),
                                 {"event e_planet_show_intro", "tutorial arrow back_popup PLANET_HINT1",
                                  "event e_stop_twist_planet"}),
                  "");
        const std::string a = TempDir::read(docs + "/a.txt");
        const std::vector<std::string> all = lines(a);
        struct Disc {
            float x, y, r;
        };
        std::vector<Disc> shown;
        size_t discs = 0;
        for (size_t i = 0; i < all.size(); ++i) {
            const std::string& line = all[i];
            if (line.find("PlanetImage name=\"") == std::string::npos || dumpField(line, "visible") != "1" ||
                line.find("name=\"\"") != std::string::npos || line.find("name=\"ocean\"") != std::string::npos)
                continue;
            // The corners of a turned disc: its middle, and its radius from the diagonal.
            float x = 0, y = 0, dx = 0, dy = 0;
            ASSERT_EQ(std::sscanf(dumpField(line, "screen").c_str(), "%f,%f,%f,%f", &x, &y, &dx, &dy), 4) << line;
            const float cx = x + dx / 2, cy = y + dy / 2;
            const float r = std::sqrt(dx * dx + dy * dy) / 2.0f / std::sqrt(2.0f);
            EXPECT_TRUE(cx - r >= 0 && cx + r <= p.width && cy - r >= 0 && cy + r <= p.height) << line;
            for (const Disc& other : shown)
                EXPECT_GE(std::hypot(cx - other.x, cy - other.y), r + other.r - 0.5f) << line;
            shown.push_back(Disc{cx, cy, r});
            ++discs;
        }
        EXPECT_GE(discs, 4u);
        EXPECT_EQ(dumpField(widgetLine(a, "slot_0"), "visible"), "1") << a;
        // What the arrow must leave in sight: the buttons on the screen but
        // its target, and the cinema's card.
        std::vector<ScreenBox> clear;
        for (const ScreenBox& button : shownButtons(a, "Planet"))
            if (button.name != "\"back\"")
                clear.push_back(button);
        EXPECT_GE(clear.size(), 4u) << a;
        ScreenBox card{"cinema_card"};
        ASSERT_TRUE(dumpCentre(a, "cinema_card", card.x, card.y));
        std::sscanf(dumpField(widgetLine(a, "cinema_card"), "frame").c_str(), "%*f,%*f,%f,%f", &card.w, &card.h);
        card.x -= card.w / 2;
        card.y -= card.h / 2;
        clear.push_back(card);
        // The plate and the arrow: their frames moved by every ancestor's
        // origin, widened by the arrow's swing along the way it points.
        size_t popup = 0;
        while (popup < all.size() && all[popup].find("TutorialArrow name=\"back_popup\"") == std::string::npos)
            ++popup;
        const std::string arrow = childWidgetLine(a, "back_popup", "arrow");
        const bool sideways = arrow.find("_left.png") != std::string::npos || arrow.find("_right.png") != std::string::npos;
        const float sx = sideways ? 6.0f : 0.0f, sy = sideways ? 0.0f : 6.0f;
        size_t parts = 0;
        for (size_t i = popup + 1; i < all.size() && indentOf(all[i]) > indentOf(all[popup]); ++i) {
            const bool plate = all[i].find("name=\"plate\"") != std::string::npos;
            if (!plate && all[i].find("name=\"arrow\"") == std::string::npos)
                continue;
            float x = 0, y = 0, w = 0, h = 0;
            std::sscanf(dumpField(all[i], "frame").c_str(), "%f,%f,%f,%f", &x, &y, &w, &h);
            addAncestorOrigins(all, i, x, y);
            if (plate) {
                EXPECT_TRUE(x >= 0 && x + w <= p.width && y >= 0 && y + h <= p.height)
                    << x << "," << y << "," << w << "," << h;
            }
            for (const ScreenBox& box : clear)
                EXPECT_FALSE(x - sx < box.x + box.w && box.x < x + w + sx && y - sy < box.y + box.h &&
                             box.y < y + h + sy)
                    << (plate ? "plate" : "arrow") << " over " << box.name;
            ++parts;
        }
        EXPECT_EQ(parts, 2u) << "no plate or no arrow";
    }
}

// Two reactions of the main game open Steam and Lava and offer a mission; the
// planet brings both in, the mission's slot comes with its arrow, a click
// describes the mission, and the cinema replays the discovered elements.
struct ElementsWalkProfile {
    const char* name;
    const char* aspect;
};

void PrintTo(const ElementsWalkProfile& profile, std::ostream* out)
{
    *out << profile.name;
}

class PlanetElementsWalk : public ::testing::TestWithParam<ElementsWalkProfile> {};

TEST_P(PlanetElementsWalk, NewElementsComeInAMissionIsDescribedAndTheCinemaReplays)
{
    const ElementsWalkProfile profile = GetParam();
    TempDir dir;
    const std::string docs = dir.file("D");
    quietBonuses(docs);
    // What a first visit leaves behind: the intro seen, the first two planet
    // tutorials done (an active tutorial holds the new-mission arrow back).
    std::ofstream(docs + "/config.txt", std::ios::app) << "showed_intro 1\n";
    std::ofstream(docs + "/tutorials_save.xml") << "<Tutoruals>\n\t<Tutorial id=\"tut_planet_1\" complete=\"1\" "
                                                   "elementShowedCount=\"0\" />\n\t<Tutorial id=\"tut_planet_2\" "
                                                   "complete=\"1\" />\n</Tutoruals>\n";
    const Point planetButton = layoutCentre(profile.aspect, "groups.xml", "planet");
    const Point slot = layoutCentre(profile.aspect, "planet_screen.xml", "slot_0");
    const Point cinema = layoutCentre(profile.aspect, "planet_screen.xml", "cinema");
    const Point stop = layoutCentre(profile.aspect, "planet_screen.xml", "stop");
    ProgramRun result =
        run(dir, docs,
            "wait 12\nreact main_game_1 Fire Water\nreact main_game_1 Earth Fire\ncmd - play_episode main_game_1\n"
            "wait 30\ncmd - game_layout\nwait 60\ndump " + docs + "/g.txt\ntap " + at(planetButton) +
                "\nwait 650\ndump " + docs + "/h.txt\nscreenshot " + docs + "/appear.png\ntap " + at(slot) +
                "\nwait 20\ndump " + docs + "/i.txt\nkey back\nwait 20\ntap " + at(cinema) + "\nwait 50\ndump " + docs +
                "/k.txt\nwait 600\ndump " + docs + "/l.txt\ntap " + at(cinema) + "\nwait 20\ntap " + at(stop) +
                "\nwait 5\ndump " + docs + "/m.txt\nkey back\nwait 40\nquit\n",
            std::string("--profile ") + profile.name + " ");
    ASSERT_EQ(result.code, 0) << result.err;

    const std::string target = firstMissionTarget(TempDir::read(docs + "/mission_save.xml"));
    ASSERT_FALSE(target.empty());
    const std::string g = TempDir::read(docs + "/g.txt");
    EXPECT_EQ(dumpField(childWidgetLine(g, "planet", "badge"), "shown"), "0") << g;
    const std::string trace = TempDir::read(docs + "/t.txt");
    EXPECT_EQ(missingInOrder(trace, {"tutorial arrow planet_popup NEW_MISSION_AVAILABLE",
                                     "event e_planet_init { \"cmd\" : \"play\" }",
                                     "event e_planet_cinema_show_element Lava",
                                     "event e_planet_cinema_show_element Steam", "event e_shower_finish 0",
                                     "message mission_id " + target, "event e_planet_cinema_show_element",
                                     "event e_planet_cinema_show_element", "event e_cinema_hide"}),
              "")
        << trace;
    EXPECT_EQ(missingInOrder(trace, {"event e_planet_init", "tutorial arrow slot_0_popup NEW_MISSION_AVAILABLE",
                                     "message mission_id " + target}),
              "")
        << trace;
    EXPECT_LT(traceLine(trace, "tutorial arrow planet_popup NEW_MISSION_AVAILABLE"), traceLine(trace, "layout Planet"));

    const std::string h = TempDir::read(docs + "/h.txt");
    EXPECT_EQ(dumpField(widgetLine(h, "slot_0"), "visible"), "1") << h;
    EXPECT_EQ(dumpField(childWidgetLine(h, "slot_0", "element"), "element"), target) << h;
    for (const char* other : {"slot_1", "slot_2", "slot_3"})
        EXPECT_EQ(dumpField(widgetLine(h, other), "visible"), "0") << other;
    // (The replay stopped midway hides elements again; leaving shows them all.)
    const std::string planetSave = TempDir::read(docs + "/planet_save.xml");
    for (const char* id : {"lava", "steam"})
        EXPECT_GE(showedTime(planetSave, id), kClockStart) << id;

    const std::string i = TempDir::read(docs + "/i.txt");
    EXPECT_NE(i.find("current=message_box_mission"), std::string::npos) << i;
    EXPECT_NE(dumpText(childWidgetLine(i, "message_box_mission", "title")).find(target), std::string::npos) << i;

    // The cinema button brings the cinema's bar while the replay runs; the
    // card names the element coming in; the replay's end takes the bar away,
    // and so does its stop button.
    EXPECT_NE(traceLine(trace, "event e_show_planet_cinema { \"cmd\" : \"start\" }"), std::string::npos) << trace;
    const std::string k = TempDir::read(docs + "/k.txt");
    EXPECT_EQ(dumpField(cinemaBarLine(k), "visible"), "1") << k;
    // The bar's buttons stand clear of the mission's slot and the others.
    const std::vector<ScreenBox> buttons = shownButtons(k, "Planet");
    EXPECT_GE(buttons.size(), 8u) << k;
    expectApart(buttons);
    EXPECT_NE(dumpField(childWidgetLine(k, "cinema_card", "element"), "element"), "") << k;
    EXPECT_EQ(dumpField(cinemaBarLine(TempDir::read(docs + "/l.txt")), "visible"), "0");
    EXPECT_NE(traceLine(trace, "event e_show_planet_cinema { \"cmd\" : \"finish\" }"), std::string::npos) << trace;
    EXPECT_EQ(dumpField(cinemaBarLine(TempDir::read(docs + "/m.txt")), "visible"), "0");
}

INSTANTIATE_TEST_SUITE_P(Profiles, PlanetElementsWalk,
                         ::testing::Values(ElementsWalkProfile{"tablet", "1024x768"},
                                           ElementsWalkProfile{"phone", "320x568"}),
                         [](const ::testing::TestParamInfo<ElementsWalkProfile>& info) {
                             return std::string(info.param.name);
                         });

// The box of a completed mission names its target as it is written (in
// Russian after "Цель достигнута:", the word in its dictionary form), shows
// each good of the reward with its amount and picture, and pays when it closes.
// The card of the announced element shows nothing while none is announced.
TEST(PlanetScreenProgram, ACompletedMissionIsPaidWhenItsBoxCloses)
{
    for (const auto& [language, message] :
         {std::pair<std::string, std::string>{"en", "Well done! You made Stone. Here is your reward."},
          {"ru", "Отлично! Цель достигнута: Камень. Вот ваша награда."}}) {
        SCOPED_TRACE(language);
        TempDir dir;
        const std::string docs = dir.file("D");
        quietBonuses(docs);
        std::ofstream(docs + "/config.txt", std::ios::app) << "showed_intro 1\n";
        writeOneMission(docs, "Stone", true, 30, 30, 30);
        ProgramRun result = run(dir, docs,
                                "wait 12\ncmd - layout Planet crossfade\nwait 80\ndump " + docs +
                                    "/j.txt\nkey back\nwait 20\nquit\n",
                                "", "LANGUAGE=" + language);
        ASSERT_EQ(result.code, 0) << result.err;
        const std::string j = TempDir::read(docs + "/j.txt");
        EXPECT_NE(j.find("current=message_box_mission_congratulation"), std::string::npos);
        EXPECT_EQ(dumpField(childWidgetLine(j, "message_box_mission_congratulation", "element"), "element"), "Stone");
        EXPECT_EQ(dumpText(childWidgetLine(j, "message_box_mission_congratulation", "message")), message) << j;
        // 20 mana and two small hints, each with its picture.
        const std::string mana = childWidgetLine(j, "big", "mana");
        EXPECT_EQ(dumpField(mana, "icon"), "shop/lightning.png") << mana;
        EXPECT_EQ(dumpText(childWidgetLine(j, "big", "amount")), "20") << j;
        const std::string hint = childWidgetLine(j, "big", "bonus2");
        EXPECT_EQ(dumpField(hint, "good"), "hint1") << hint;
        EXPECT_NE(dumpField(hint, "icon"), "-") << hint;
        EXPECT_EQ(dumpText(childWidgetLine(j, "bonus2", "amount")), "2") << j;
        // Nothing announced: the card draws no frame.
        EXPECT_EQ(dumpField(childWidgetLine(j, "cinema_card", "element"), "style"), "7") << j;
        const std::string config = TempDir::read(docs + "/config.txt");
        EXPECT_EQ(configValue(config, "initgame_params_mana"), "520");
        EXPECT_EQ(configValue(config, "initgame_params_hint1"), "7");
        EXPECT_EQ(configValue(config, "complete_mission_count"), "1");
        EXPECT_NE(traceLine(TempDir::read(docs + "/t.txt"), "event event_report_score"), std::string::npos);
        EXPECT_EQ(TempDir::read(docs + "/mission_save.xml").find("<Mission id="), std::string::npos);
    }
}
