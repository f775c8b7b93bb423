#include "ScreenCheckLateGame.h"

#include "ScreenCheckWalk.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace screen_check {

namespace {

const char* const kLateGameRow = "the late game's screens, reached from the finished game; back is walked with a new player";

// The sample's last package, which the finished game's groups screen shows.
const std::string kLastPackage = "main_game_4";

const std::string kToGroups = "=cmd - play_episode " + kLastPackage + ";=cmd - layout Groups";

Point centreOf(const Rect& r)
{
    return Point{r.x + r.w / 2, r.y + r.h / 2};
}

std::string tapAt(const Rect& r)
{
    return "=tap " + at(centreOf(r));
}

// The script lines that make every element of the last package the
// automatic player left unmade: each of its reactions in the order the
// package lists them (a reaction's sources come from those before it),
// `passes` times.
std::string allReactions(int passes)
{
    std::string lines;
    TiXmlDocument document;
    const std::string path = kBundle + "/data/" + kLastPackage + "/reactions.xml";
    EXPECT_TRUE(document.LoadFile(path.c_str())) << path;
    if (document.RootElement() == nullptr)
        return lines;
    for (int pass = 0; pass < passes; ++pass)
        for (const TiXmlElement* e = document.RootElement()->FirstChildElement("Reaction"); e != nullptr;
             e = e->NextSiblingElement("Reaction"))
            if (e->Attribute("e0") != nullptr && e->Attribute("e1") != nullptr)
                lines += "react " + kLastPackage + " " + e->Attribute("e0") + " " + e->Attribute("e1") + "\nwait 2\n";
    return lines;
}

// One program start on a copy of the documents folder: the steps, then a
// dump; the dump.
std::string probe(const std::string& profile, const std::string& env, const std::string& documents,
                  const std::string& steps)
{
    TempDir dir;
    const std::string copy = dir.file("D");
    std::filesystem::copy(documents, copy, std::filesystem::copy_options::recursive);
    const std::string aspect = profile == "tablet" ? "1024x768" : "320x568";
    const std::string dump = dir.file("probe.txt");
    dir.write("s.txt", "wait " + std::to_string(kSettle) + "\n" + stepLines(aspect, steps) + "dump " + dump + "\nquit\n");
    ProgramRun run = runProgram(dir, "--headless --profile " + profile + " --fixed-step 20 --documents " + copy +
                                         " --script " + dir.file("s.txt"),
                                env);
    EXPECT_EQ(run.code, 0) << run.err;
    return TempDir::read(dump);
}

// A group's picture on the groups screen with all panes closed: where a tap
// opens it.
struct GroupPlace {
    std::string group;
    Rect at;
};

// The groups a tap opens on the groups screen: the portrait screen's icons,
// the landscape screen's pictures in its left half.
std::vector<GroupPlace> groupPlaces(const std::string& dump)
{
    std::vector<GroupPlace> places;
    for (const std::string& line : lines(dump))
        if (line.rfind("  icon group=", 0) == 0)
            places.push_back({dumpField(line, "group"), parseRect(dumpField(line, "screen"))});
    if (!places.empty())
        return places;
    const float half = designOf(dump).w / 2;
    for (const Item& item : readItems(dump, "Groups"))
        if (item.shown && item.cls == "GroupImage" && item.name != "group" && !dumpField(item.line, "group").empty() &&
            item.screen.x < half)
            places.push_back({dumpField(item.line, "group"), item.screen});
    return places;
}

// Where a tap closes the group opened in the left (first) pane.
Rect closePlace(const std::string& dump)
{
    for (const std::string& line : lines(dump))
        if (line.rfind("  pane first ", 0) == 0)
            return parseRect(dumpField(line, "header"));
    const float half = designOf(dump).w / 2;
    for (const Item& item : readItems(dump, "Groups"))
        if (item.shown && item.cls == "GroupImage" && item.name == "group" && item.screen.x < half)
            return item.screen;
    return Rect{};
}

// The encyclopedia's list tile of the widest name (the widest caption, then
// the one of most lines), and the steps that drag the list until it is in
// sight and tap it; "" when the list shows none.
std::string chooseWidestName(const std::string& dump, std::string& element)
{
    const std::vector<Item> items = readItems(dump, "Encyclopedia");
    long widest = -1;
    float width = 0, lines = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        const std::string caption = dumpField(item.line, "caption");
        if (item.cls != "ElementImage" || item.view < 0 || caption.empty())
            continue;
        const float w = parseRect(caption).w;
        const float n = static_cast<float>(std::atof(dumpField(item.line, "lines").c_str()));
        if (widest < 0 || w > width + 0.5f || (w > width - 0.5f && n > lines)) {
            widest = static_cast<long>(i);
            width = w;
            lines = n;
        }
    }
    if (widest < 0)
        return "";
    const Item& tile = items[static_cast<size_t>(widest)];
    const Item& list = items[static_cast<size_t>(tile.view)];
    element = dumpField(tile.line, "element");
    const Rect content = parseRect(dumpField(list.line, "content"));
    // How far the list scrolls to bring the tile to its middle.
    const float most = std::max(0.0f, content.h - list.screen.h);
    float left = std::clamp(tile.place.y + tile.place.h / 2 - (list.screen.y + list.screen.h / 2), 0.0f, most);
    const Point tapped{tile.place.x + tile.place.w / 2, tile.place.y + tile.place.h / 2 - left};
    // Dragged up in strokes inside the view, a step a frame, the finger held
    // still before it lifts, so that the list does not coast on: one step of
    // the walk (its script lines in one).
    std::string drag;
    const float x = list.screen.x + 4;
    const float bottom = list.screen.y + list.screen.h - 8;
    while (left > 0.5f) {
        const float stroke = std::min(left, list.screen.h - 24);
        drag += "down " + at(Point{x, bottom}) + "\nwait 2\n";
        for (float moved = 8; moved < stroke; moved += 8)
            drag += "move " + at(Point{x, bottom - moved}) + "\nwait 1\n";
        const std::string end = at(Point{x, bottom - stroke});
        drag += "move " + end + "\nwait 2\nmove " + end + "\nwait 2\nup " + end + "\nwait 10\n";
        left -= stroke;
    }
    return (drag.empty() ? "" : "=" + drag.substr(0, drag.size() - 1) + ";") + "=tap " + at(tapped);
}

} // namespace

void walkLateGame(const std::string& profile, const std::string& env)
{
    TempDir dir;
    const std::string documents = dir.file("finished");
    ProgramRun run = runProgram(dir, "--headless --profile " + profile +
                                         " --autoplay --fixed-step 1000 --frames 20000 --documents " + documents);
    ASSERT_EQ(run.code, 0) << "the automatic player did not finish the game: " << run.out << run.err;
    // Every element of the last package made: its groups' panes full, every
    // long name among them.
    dir.write("all.txt", "wait " + std::to_string(kSettle) + "\n" + allReactions(2) + "wait 10\nquit\n");
    run = runProgram(dir, "--headless --profile " + profile + " --fixed-step 20 --documents " + documents +
                              " --script " + dir.file("all.txt"));
    ASSERT_EQ(run.code, 0) << "the last package's elements were not made: " << run.err;

    // Where the groups and the widest name are, read from the screens first.
    const std::string groups = probe(profile, env, documents, kToGroups);
    const std::vector<GroupPlace> places = groupPlaces(groups);
    ASSERT_FALSE(places.empty()) << profile << ": no group on the groups screen";
    const Rect close =
        closePlace(probe(profile, env, documents, kToGroups + ";" + tapAt(places.front().at)));
    ASSERT_GT(close.area(), 0.0f) << profile << ": no way to close an opened group";
    std::string widest;
    const std::string choose =
        chooseWidestName(probe(profile, env, documents, "=cmd - layout Encyclopedia"), widest);
    ASSERT_FALSE(choose.empty()) << profile << ": no name in the encyclopedia's list";

    std::vector<Screen> screens = {{"Groups", "", "", kToGroups, "", kLateGameRow}};
    // The portrait screen opens a group of the left half of its icons in its
    // left pane and one of the right half in its right pane, whose header
    // mirrors the left one's.
    const bool portrait = groups.find("\ngroups mode=") != std::string::npos;
    const float width = designOf(groups).w;
    auto closing = [&](const Rect& opened) {
        const bool right = portrait && centreOf(opened).x >= width / 2;
        return right ? Rect{width - close.x - close.w, close.y, close.w, close.h} : close;
    };
    for (size_t i = 0; i < places.size(); ++i) {
        const std::string holds =
            portrait ? "group=" + places[i].group + " header=" : "group:group=" + places[i].group;
        screens.push_back({"Groups", "", "", (i == 0 ? "" : tapAt(closing(places[i - 1].at)) + ";") +
                                                 tapAt(places[i].at),
                           "", kLateGameRow, holds});
    }
    // The log with every reaction of the last package made again (a log
    // lists the reactions of the program's run): the tablet's side pane and
    // the log screen.
    std::string again = allReactions(1);
    again = "=" + again.substr(0, again.size() - 1);
    if (!portrait)
        screens.push_back({"Groups", "log_panel", "", kToGroups + ";" + again + ";groups.xml:log", "", kLateGameRow});
    screens.push_back({"Log", "", "", (portrait ? again + ";" : std::string()) + "=cmd - layout Log", "", kLateGameRow});
    screens.push_back({"Encyclopedia", "", "", "=cmd - layout Encyclopedia", "", kLateGameRow});
    screens.push_back({"Encyclopedia", "", "", choose, "", kLateGameRow, widest + ":selected=1"});
    const std::vector<std::string> reached = walkAndCheck(profile, screens, env, documents);
    checkKnownFindingsMatched(whoOf(profile, env), kKnown, shownOf(screens, reached));
}

} // namespace screen_check
