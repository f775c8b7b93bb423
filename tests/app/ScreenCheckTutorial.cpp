#include "ScreenCheckTutorial.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>
#include <utility>

namespace screen_check {

// How far an arrow swings each way along the way it points (the "amp" of the
// arrow layouts, tutorial/tutorial_arrow_*.xml).
constexpr float kArrowSwing = 6.0f;

// ---- places in a dump

Rect placeIn(const std::string& dump, const std::string& place)
{
    const size_t colon = place.find(':');
    if (colon == std::string::npos)
        return Rect{};
    const std::string kind = place.substr(0, colon);
    std::string name = place.substr(colon + 1);
    int nth = 0;
    const size_t hash = name.find('#');
    if (hash != std::string::npos) {
        nth = std::atoi(name.c_str() + hash + 1);
        name = name.substr(0, hash);
    }
    // The half of the portrait field an open pane fills: the screen's half
    // across the height of its group picture.
    if (kind == "half") {
        const Rect header = placeIn(dump, "header:" + name);
        const float half = designOf(dump).w / 2;
        return header.area() > 0 ? Rect{name == "first" ? 0.0f : half, header.y, half, header.h} : Rect{};
    }
    // The right quarter of a place: a tap there on a portrait group icon
    // opens its group in the right half.
    if (kind == "east") {
        const Rect r = placeIn(dump, place.substr(colon + 1));
        return Rect{r.x + r.w * 0.75f, r.y, r.w * 0.25f, r.h};
    }
    // An element picture of the landscape panes, by its element.
    if (kind == "element" && dump.find("\ngroups mode=") == std::string::npos) {
        for (const Item& item : readItems(dump, currentOf(dump)))
            if (item.shown && item.cls == "ElementImage" && dumpField(item.line, "element") == name && nth-- == 0)
                return parseRect(dumpField(item.line, "screen"));
        return Rect{};
    }
    // The portrait groups screen's own lines.
    if (kind == "icon" || kind == "element" || kind == "header") {
        const std::string prefix = kind == "icon"      ? "  icon group=" + name + " "
                                   : kind == "element" ? "    element name=" + name + " "
                                                       : "  pane " + name + " ";
        for (const std::string& line : lines(dump))
            if (line.rfind(prefix, 0) == 0 && nth-- == 0)
                return parseRect(dumpField(line, kind == "header" ? "header" : "screen"));
        return Rect{};
    }
    for (const Item& item : readItems(dump, currentOf(dump))) {
        if (!item.shown)
            continue;
        const bool fitsPlace = kind == "path" ? item.path.size() >= name.size() &&
                                                    item.path.compare(item.path.size() - name.size(), name.size(),
                                                                      name) == 0 &&
                                                    (item.path.size() == name.size() ||
                                                     item.path[item.path.size() - name.size() - 1] == '/')
                                              : item.cls == kind && item.name == name;
        if (!fitsPlace || nth-- != 0)
            continue;
        const std::string screen = dumpField(item.line, "screen");
        return screen.empty() ? item.screen : parseRect(screen);
    }
    return Rect{};
}

// ---- the arrows' checks

namespace {

std::string span(float from, float to)
{
    return std::to_string(static_cast<int>(std::lround(from))) + ".." +
           std::to_string(static_cast<int>(std::lround(to)));
}

std::string where(const Rect& r)
{
    return "x " + span(r.x, r.x + r.w) + ", y " + span(r.y, r.y + r.h);
}

Rect moved(const Rect& r, float x, float y)
{
    return Rect{r.x + x, r.y + y, r.w, r.h};
}

// A rectangle widened by the swing along the way the arrow points.
Rect swung(const Rect& r, bool sideways)
{
    return sideways ? Rect{r.x - kArrowSwing, r.y, r.w + 2 * kArrowSwing, r.h}
                    : Rect{r.x, r.y - kArrowSwing, r.w, r.h + 2 * kArrowSwing};
}

bool within(const Rect& inner, const Rect& outer, float slack)
{
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.x + inner.w <= outer.x + outer.w + slack &&
           inner.y + inner.h <= outer.y + outer.h + slack;
}

// The parts of an arrow, at rest, on the design screen.
struct ArrowParts {
    std::string key;
    Point tip;
    bool sideways = false;
    Rect plate, picture, text, ink;
    bool hasPlate = false, hasPicture = false, hasText = false;
    // The picture's widget, for its pixels.
    size_t pictureItem = 0;
};

ArrowParts partsOf(const std::vector<Item>& items, size_t i)
{
    const Item& arrow = items[i];
    ArrowParts parts;
    parts.key = dumpField(arrow.line, "key");
    float bx = arrow.frame.x, by = arrow.frame.y;
    std::sscanf(dumpField(arrow.line, "base").c_str(), "%f,%f", &bx, &by);
    parts.tip = Point{arrow.screen.x - arrow.frame.x + bx, arrow.screen.y - arrow.frame.y + by};
    for (size_t k = i + 1; k < arrow.end; ++k) {
        const Item& part = items[k];
        if (part.depth != arrow.depth + 1)
            continue;
        const Rect at = moved(part.frame, parts.tip.x, parts.tip.y);
        if (part.name == "plate") {
            parts.plate = at;
            parts.hasPlate = part.shown;
        } else if (part.name == "arrow") {
            parts.picture = at;
            parts.hasPicture = part.shown;
            parts.pictureItem = k;
            const std::string image = dumpField(part.line, "image");
            parts.sideways = image.find("_left") != std::string::npos || image.find("_right") != std::string::npos;
        } else if (part.name == "text" && isLabel(part) && !dumpText(part.line).empty()) {
            parts.text = at;
            parts.hasText = part.shown;
            const std::string box = dumpField(part.line, "textbox");
            const Rect b = box.empty() ? Rect{0, 0, part.frame.w, part.frame.h} : parseRect(box);
            parts.ink = Rect{at.x + b.x, at.y + b.y, b.w, b.h};
        }
    }
    return parts;
}

// How far, each way, a plate may reach into a place a player taps before it
// counts as covering it.
constexpr float kPlateReach = 4.0f;

// The places a player may tap on the dump's screen (not what a tutorial arrow
// carries): its buttons, group and element pictures, and on the portrait
// groups screen the group icons, the open panes' group pictures and their
// elements. Each with its name.
std::vector<std::pair<std::string, Rect>> tapPlaces(const std::string& dump, const std::vector<Item>& items)
{
    std::vector<std::pair<std::string, Rect>> places;
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        bool carried = false;
        for (size_t k = 0; k < i && !carried; ++k)
            carried = items[k].cls == "TutorialArrow" && i < items[k].end;
        if (item.shown && !item.unplaced && !carried && item.frame.area() > 0 &&
            (takesTaps(item) || item.cls == "ElementImage"))
            places.emplace_back(item.path, item.screen);
    }
    bool groups = false;
    for (const std::string& line : lines(dump)) {
        if (line.rfind("groups mode=", 0) == 0) {
            groups = true;
            continue;
        }
        if (!groups || line.empty() || line[0] != ' ') {
            groups = false;
            continue;
        }
        if (line.rfind("  icon group=", 0) == 0)
            places.emplace_back("the icon of " + dumpField(line, "group"), parseRect(dumpField(line, "screen")));
        else if (line.rfind("  pane ", 0) == 0)
            places.emplace_back("the picture of the open group " + dumpField(line, "group"),
                                parseRect(dumpField(line, "header")));
        else if (line.rfind("    element name=", 0) == 0)
            places.emplace_back("the element " + dumpField(line, "name"), parseRect(dumpField(line, "screen")));
    }
    return places;
}

// Whether `part` reaches more than kPlateReach units each way into `place`.
bool reachesInto(const Rect& part, const Rect& place)
{
    const Rect met = part.meet(place);
    return met.w > kPlateReach && met.h > kPlateReach;
}

} // namespace

std::vector<std::pair<std::string, std::string>> arrowFindings(const std::string& dump, const std::string& arrow,
                                                               const std::string& key, const Rect& target)
{
    std::vector<std::pair<std::string, std::string>> found;
    const Design design = designOf(dump);
    const Rect whole{0, 0, design.w, design.h};
    const std::vector<Item> items = readItems(dump, currentOf(dump));
    const bool aimed = target.area() > 0;
    const Point centre{target.x + target.w / 2, target.y + target.h / 2};
    bool shown = false;
    const std::vector<std::pair<std::string, Rect>> places = tapPlaces(dump, items);
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        if (item.cls != "TutorialArrow" || !item.shown)
            continue;
        const ArrowParts parts = partsOf(items, i);
        auto add = [&](const std::string& what) { found.emplace_back(item.path, what); };
        // On the screen through the swing: the plate, the picture.
        if (parts.hasPlate && !within(swung(parts.plate, parts.sideways), whole, 1.0f))
            add("its plate stands at " + where(parts.plate) + ", off the screen through its swing");
        if (parts.hasPicture && !within(swung(parts.picture, parts.sideways), whole, 1.0f))
            add("its picture stands at " + where(parts.picture) + ", off the screen through its swing");
        if (parts.hasText && parts.hasPlate && !within(parts.ink, parts.plate, 1.0f))
            add("the ink of its text stands at " + where(parts.ink) + ", out of its plate at " + where(parts.plate));
        if (parts.hasText && !parts.hasPlate)
            add("its text has no plate");
        // The tap the step asks for lands on its target, not on a plate.
        if (aimed) {
            using Part = std::tuple<const char*, Rect, bool>;
            for (const auto& [part, rect, has] :
                 {Part{"plate", parts.plate, parts.hasPlate}, Part{"text", parts.text, parts.hasText}})
                if (has && inside(swung(rect, parts.sideways), centre))
                    add(std::string("its ") + part + " lies over the centre of the target at " + where(target) +
                        ": the tap the step asks for is swallowed");
        }
        // Its plate, through the swing, leaves the target and every place a
        // player may tap next in sight.
        if (parts.hasPlate) {
            const Rect plate = swung(parts.plate, parts.sideways);
            if (aimed && reachesInto(plate, target))
                add("its plate at " + where(parts.plate) + " lies over its target at " + where(target));
            for (const auto& [place, rect] : places)
                if (reachesInto(plate, rect))
                    add("its plate at " + where(parts.plate) + " lies over " + place + " at " + where(rect));
        }
        // Its picture (its opaque pixels), at each end of the swing, points
        // into its target only: it lies more than kPlateReach units into no
        // other place a player may tap (its tip's own place aside), which it
        // would hide and whose taps it would take.
        if (parts.hasPicture) {
            Item picture = items[parts.pictureItem];
            for (const auto& [place, rect] : places) {
                bool over = false;
                for (const float swing : {-kArrowSwing, kArrowSwing}) {
                    picture.screen = parts.sideways ? moved(parts.picture, swing, 0) : moved(parts.picture, 0, swing);
                    over = over || pictureInkUnder(dump, picture, grown(rect, -kPlateReach));
                }
                if (over && !inside(grown(rect, 1.0f), parts.tip))
                    add("its picture at " + where(parts.picture) + " lies over " + place + " at " + where(rect));
            }
        }
        if (item.name != arrow)
            continue;
        shown = true;
        if (parts.key != key)
            add("shows the text " + parts.key + ", not " + key);
        if (aimed && !inside(grown(target, 1.0f), parts.tip))
            add("points at " + std::to_string(static_cast<int>(parts.tip.x)) + "," +
                std::to_string(static_cast<int>(parts.tip.y)) + ", outside its target at " + where(target));
    }
    if (!arrow.empty() && !shown)
        found.emplace_back(arrow, "is not shown");
    if (!arrow.empty() && target.area() <= 0)
        found.emplace_back(arrow, "its target is not on the screen");
    return found;
}

// ---- the walk

namespace {

// Findings of the tutorial walk it knows of and leaves, as kKnown's.
const std::vector<KnownFinding> kTutorialKnown = {};

// One step of the tutorial walk. `reach` are steps as a Screen's (stepLines)
// with one more kind: "@PLACE@ROW" taps the centre of that place (placeIn)
// in the dump of the row named ROW.
struct TutorialRow {
    std::string name;
    std::string screen;
    std::string reach;
    // The arrow the step shows and its text; "" for none.
    std::string arrow;
    std::string key;
    // The place it points into, resolved in the row's own dump.
    std::string target;
    // The box shown ("dialogs current=NAME"), "-" for none; for a box, `key`
    // is its message's text key.
    std::string box;
    // A trace line the row has written by its dump ("" for none).
    std::string trace;
};

// A row whose step shows an arrow.
TutorialRow arrowRow(const std::string& name, const std::string& screen, const std::string& reach,
                     const std::string& arrow, const std::string& key, const std::string& target)
{
    return {name, screen, reach, arrow, key, target, "-", ""};
}

// `times` times the tap at `first`, then the tap at `second` ("@PLACE@ROW"
// steps): changes of the groups (a pane closed, another opened) or
// reactions tried.
std::string tapPairs(const std::string& first, const std::string& second, int times)
{
    std::string steps;
    for (int i = 0; i < times; ++i)
        steps += (steps.empty() ? "" : ";") + first + ";" + second;
    return steps;
}

const char* const kPlay = "=cmd - play_episode main_game_1;=wait 30;=cmd - game_layout;=wait 60";

// The steps of both profiles from the first element chosen: the arrow at the
// second, then the reaction made and the planet visited from its result,
// where the note points at the way back.
std::vector<TutorialRow> reactionRows()
{
    return {
        arrowRow("lava_second_element", "Groups", "@element:Fire@lava_first_element", "arrow_element",
                 "TUTORIAL_TAP_ELEMENT", "element:Earth"),
        arrowRow("lava_planet_note", "Planet",
                 "@element:Earth@lava_first_element;=wait 150;=cmd - layout Planet;=wait 650", "arrow_group_expand",
                 "TUTORIAL_NOTE_NEW_ELEMENT", "path:toolbar/back"),
    };
}

// After the hint's box: the first game's Earth elements all made (a box
// they bring up closed) and the groups screen shown again.
const std::string kMakeEarth =
    "=dismiss;=react main_game_1 Water Water;=react main_game_1 Fire Sea;=react main_game_1 Earth Water;"
    "=react main_game_1 Air Lava;=react main_game_1 Air Stone;=react main_game_1 Air Earth;"
    "=react main_game_1 Air Steam;=react main_game_1 Cloud Water;=react main_game_1 Earth Rain;"
    "=react main_game_1 Mud Plant;=dismiss;=cmd - layout Planet;=wait 60;=cmd - layout Groups;=wait 60";

// The hint step's second turn with Earth's pane full: after the hint's box,
// every Earth element made, Earth opened in the right pane and Fire in the
// left by `open` (rows of steps, the last one's dump giving the next's
// places), then five reactions of Fire and Dust,
// which make nothing. The plate stands clear of every tile of the panes.
std::vector<TutorialRow> fullPaneHintRows(const std::vector<std::string>& open, const std::string& target)
{
    std::vector<TutorialRow> rows = {{"hint_full_panes_made", "Groups", kMakeEarth, "", "", "", "-", ""}};
    for (const std::string& steps : open)
        rows.push_back({"hint_full_panes_" + std::to_string(rows.size()), "Groups", steps + "@" + rows.back().name,
                        "", "", "", "-", ""});
    const std::string last = rows.back().name;
    rows.push_back(arrowRow("hint_full_panes", "Groups",
                            tapPairs("@element:Fire@" + last, "@element:Dust@" + last, 5), "tutorial_arrow_hint",
                            "HINT_DLG_USE_HINT", target));
    return rows;
}

// The planet's new-mission note: the first game's reaction made again brings
// its first mission, and the groups screen, shown again after a visit to the
// shop, points at the planet button a second later. The note stays until the screen changes, so its plate leaves in
// sight what the player goes on using: the open groups' pictures (the panes'
// close buttons), their elements and every other place to tap, there and
// after the taps of `then`, each a row of its own.
std::vector<TutorialRow> planetMissionRows(const std::vector<std::string>& then)
{
    const std::string arrow = "planet_popup";
    const std::string key = "NEW_MISSION_AVAILABLE";
    const std::string target = "path:toolbar/planet";
    std::vector<TutorialRow> rows = {
        arrowRow("planet_mission", "Groups",
                 "=dismiss;=react main_game_1 Earth Fire;=cmd - layout Shop;=cmd - layout back;=wait 30",
                 arrow, key, target)};
    for (const std::string& steps : then)
        rows.push_back(arrowRow("planet_mission_" + std::to_string(rows.size()), "Groups",
                                steps + "@" + rows.back().name, arrow, key, target));
    return rows;
}

// The first game's steps on the phone (the portrait groups screen).
std::vector<TutorialRow> phoneRows()
{
    const std::string first = "lava_first_group";
    const std::string other = "lava_other_group";
    std::vector<TutorialRow> rows = {
        arrowRow(first, "Groups", kPlay, "arrow_group_expand", "TUTORIAL_TAP_GROUP_TO_EXPAND_L", "icon:Fire"),
        arrowRow(other, "Groups", "@icon:Air@" + first, "arrow_group_collapse", "TUTORIAL_TAP_GROUP_TO_COLLAPSE_L",
         "half:first"),
        // The other group closed and opened again by a tap on its icon's
        // right part: it opens in the right half, the icons move left.
        arrowRow("lava_other_group_right", "Groups", "@header:first@" + other + ";@east:icon:Air@" + first,
                 "arrow_group_collapse", "TUTORIAL_TAP_GROUP_TO_COLLAPSE_R", "half:second"),
        // Ten changes of the groups without an element chosen: the search
        // step's turn; the phone's groups screen has no search button to
        // point at.
        {"search", "Groups",
         "@header:second@lava_other_group_right;" + tapPairs("@icon:Air@" + first, "@header:first@" + other, 3), "",
         "", "", "-", "tutorial step tut_2_search 1"},
        arrowRow("lava_second_group", "Groups", "@icon:Fire@" + first, "arrow_group_expand",
         "TUTORIAL_TAP_GROUP_TO_EXPAND_R", "icon:Earth"),
        // Another group than the second opened beside the first: the arrow
        // asks to close it, the icons standing in the left column.
        arrowRow("lava_close_right", "Groups", "@icon:Air@lava_second_group", "arrow_group_collapse",
                 "TUTORIAL_TAP_GROUP_TO_COLLAPSE_R", "half:second"),
        arrowRow("lava_first_element", "Groups", "@header:second@lava_close_right;@icon:Earth@" + other,
                 "arrow_element", "TUTORIAL_TAP_ELEMENT", "element:Fire"),
    };
    const std::vector<TutorialRow> reaction = reactionRows();
    rows.insert(rows.end(), reaction.begin(), reaction.end());
    rows.insert(rows.end(), {
        arrowRow("lava_note", "Groups", "=cmd - layout back", "arrow_group_expand", "TUTORIAL_NOTE_NEW_ELEMENT",
         "icon:Fire"),
        // The note followed: the first group opened, then the second.
        {"lava_done", "Groups", "@icon:Fire@lava_note;@icon:Earth@" + other, "", "", "", "-",
         "tutorial step tut_1_lava 999"},
        // Three reactions in a row that make nothing: the hint step's turn.
        arrowRow("hint_arrow", "Groups", tapPairs("@element:Lava@lava_done", "@element:Earth@lava_done", 3),
                 "tutorial_arrow_hint", "HINT_DLG_USE_HINT", "path:next_panel/hints"),
        // The free hints are used up and recharge: the hints' dialog brings
        // up the box.
        {"hint_dialog", "Groups", "groups.xml:hints", "", "MESSAGEBOX_TUTORIAL_HINT_DIALOG_F2P", "", "message_box",
         ""},
    });
    // The note, then with Fire opened, then Earth beside it.
    const std::vector<TutorialRow> planet = planetMissionRows({"@icon:Fire", "@icon:Earth"});
    rows.insert(rows.end(), planet.begin(), planet.end());
    const std::vector<TutorialRow> full =
        fullPaneHintRows({"@icon:Fire", "@icon:Earth"}, "path:next_panel/hints");
    rows.insert(rows.end(), full.begin(), full.end());
    return rows;
}

// The first game's steps on the tablet (the landscape groups screen).
std::vector<TutorialRow> tabletRows()
{
    const std::string first = "lava_first_group";
    const std::string other = "lava_other_group";
    std::vector<TutorialRow> rows = {
        arrowRow(first, "Groups", kPlay, "arrow_group_expand", "TUTORIAL_TAP_GROUP_TO_EXPAND_L", "GroupImage:Fire#0"),
        arrowRow(other, "Groups", "@GroupImage:Air#0@" + first, "arrow_group_collapse",
                 "TUTORIAL_TAP_GROUP_TO_COLLAPSE_L", "path:group_placeholder/group#0"),
        // The first play counts one change of the groups, opening Air
        // another.
        {"search", "Groups", tapPairs("@path:group_placeholder/group#0@" + other, "@GroupImage:Air#0@" + first, 4),
         "tutorial_arrow_search", "HINT_DLG_USE_SEACRH", "path:search_button_left", "-",
         "tutorial step tut_2_search 1"},
        arrowRow("lava_second_group", "Groups",
                 "@path:group_placeholder/group#0@" + other + ";@GroupImage:Fire#0@" + first, "arrow_group_expand",
         "TUTORIAL_TAP_GROUP_TO_EXPAND_R", "GroupImage:Earth#0"),
        arrowRow("lava_close_right", "Groups", "@GroupImage:Air#1@" + first, "arrow_group_collapse",
         "TUTORIAL_TAP_GROUP_TO_COLLAPSE_R", "path:group_placeholder/group#1"),
        arrowRow("lava_first_element", "Groups",
                 "@path:group_placeholder/group#1@lava_close_right;@GroupImage:Earth#1@" + first,
         "arrow_element", "TUTORIAL_TAP_ELEMENT", "element:Fire"),
    };
    const std::vector<TutorialRow> reaction = reactionRows();
    rows.insert(rows.end(), reaction.begin(), reaction.end());
    rows.insert(rows.end(), {
        arrowRow("lava_note", "Groups", "=cmd - layout back", "arrow_group_expand", "TUTORIAL_NOTE_NEW_ELEMENT",
         "GroupImage:Fire#0"),
        {"lava_done", "Groups", "@GroupImage:Fire#0@" + first + ";@GroupImage:Earth#1@" + first, "", "", "", "-",
         "tutorial step tut_1_lava 999"},
        arrowRow("hint_arrow", "Groups",
                 tapPairs("@element:Lava@lava_done", "@element:Earth@lava_done", 3),
                 "tutorial_arrow_hint", "HINT_DLG_USE_HINT", "path:toolbar/hint"),
        {"hint_dialog", "Groups", "groups.xml:hint", "", "MESSAGEBOX_TUTORIAL_HINT_DIALOG_F2P", "", "message_box",
         ""},
    });
    // The note, then with Fire opened in the left pane, then with the search there.
    const std::vector<TutorialRow> planet = planetMissionRows({"@GroupImage:Fire#0", "@path:search_button_left"});
    rows.insert(rows.end(), planet.begin(), planet.end());
    return rows;
}

// A row's steps as script lines; false when it taps a place in the dump of a
// row not dumped yet.
bool rowLines(const std::string& aspect, const TutorialRow& row, const std::map<std::string, std::string>& dumps,
              std::string& out)
{
    out.clear();
    for (const std::string& step : reachSteps(row.reach)) {
        if (step[0] != '@') {
            out += stepLines(aspect, step);
            continue;
        }
        const size_t mark = step.find('@', 1);
        const std::string place = step.substr(1, mark - 1);
        const std::string from = step.substr(mark + 1);
        auto dump = dumps.find(from);
        if (dump == dumps.end())
            return false;
        const Rect r = placeIn(dump->second, place);
        EXPECT_GT(r.area(), 0.0f) << row.name << ": no " << place << " in the dump of " << from;
        out += "tap " + at(Point{r.x + r.w / 2, r.y + r.h / 2}) + "\nwait " + std::to_string(kSettle) + "\n";
    }
    return true;
}

// The documents of a first start: the introduction seen, no bonus or offer
// coming up by itself, the free hints of the first level used up (so that
// they recharge).
const char* const kTutorialConfig = "showed_intro 1\nsocial_net_db_enabled 0\nauto_offers_enabled 0\n"
                                    "auto_action_enable 0\nfirst_visit_shop 1\nfacebook_login_enable 0\n"
                                    "social_net_messagebox_game_progress_next_show 1000000\n"
                                    "config_should_suggest_rate_and_review 0\ninitgame_params_hint1 0\n";

// The event the walk sends after a row's dump, to mark its place in the trace.
std::string rowMark(size_t row)
{
    return "screen_check_row_" + std::to_string(row) + "_";
}

struct TutorialRun {
    std::map<std::string, std::string> dumps;
    std::string trace;
    // The trace's length at each row's dump, by row.
    std::vector<size_t> marks;
    size_t rows = 0;
};

// One program start over the rows whose taps the dumps known so far give.
TutorialRun runRows(const std::string& profile, const std::vector<TutorialRow>& rows,
                    const std::map<std::string, std::string>& known, const std::string& env)
{
    TempDir dir;
    const std::string aspect = profile == "tablet" ? "1024x768" : "320x568";
    std::filesystem::create_directories(dir.file("D"));
    dir.write("D/config.txt", kTutorialConfig);
    const char* shotsFolder = std::getenv("ZEMBLE_BOX_SHOTS");
    const std::string shots = shotsFolder != nullptr ? shotsFolder : "";
    std::string script = "wait " + std::to_string(kSettle) + "\n";
    TutorialRun run;
    std::vector<std::string> rowScripts;
    for (const TutorialRow& row : rows) {
        std::string steps;
        if (!rowLines(aspect, row, known, steps))
            break;
        rowScripts.push_back(steps + "dump " + dir.file("row_" + std::to_string(run.rows) + ".txt") + "\n");
        ++run.rows;
    }
    // ZEMBLE_BOX_SHOTS=FOLDER keeps a screenshot and a dump of each row of the whole walk.
    for (size_t i = 0; i < rowScripts.size(); ++i) {
        script += rowScripts[i];
        if (!shots.empty() && run.rows == rows.size()) {
            const std::string shot = shots + "/tutorial_" + profile + (env.empty() ? "_en_" : "_ru_") + rows[i].name;
            script += "screenshot " + shot + ".png\ndump " + shot + ".txt\n";
        }
        script += "event " + rowMark(i) + "\n";
    }
    dir.write("s.txt", script + "quit\n");
    const auto start = std::chrono::steady_clock::now();
    const ProgramRun program =
        runProgram(dir, "--headless --profile " + profile + " --fixed-step 20 --clock-start 1700000000 --documents " +
                            dir.file("D") + " --trace " + dir.file("t.txt") + " --script " + dir.file("s.txt"),
                   env);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const double seconds = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() / 1000.0;
    std::printf("tutorial walk %s%s: %zu of %zu rows in %.1f s\n", profile.c_str(), env.empty() ? "" : " (Russian)",
                run.rows, rows.size(), seconds);
    EXPECT_EQ(program.code, 0) << program.err;
    EXPECT_EQ(program.err.find("Sanitizer"), std::string::npos) << program.err;
    run.trace = TempDir::read(dir.file("t.txt"));
    if (!shots.empty() && run.rows == rows.size())
        std::filesystem::copy_file(dir.file("t.txt"),
                                   shots + "/tutorial_" + profile + (env.empty() ? "_en" : "_ru") + "_trace.txt",
                                   std::filesystem::copy_options::overwrite_existing);
    for (size_t i = 0; i < run.rows; ++i) {
        run.dumps[rows[i].name] = TempDir::read(dir.file("row_" + std::to_string(i) + ".txt"));
        const size_t mark = run.trace.find("event " + rowMark(i));
        run.marks.push_back(mark == std::string::npos ? run.trace.size() : mark);
    }
    return run;
}

// The text of a key in the language's localisation files, "" for none.
std::string textOf(const std::string& language, const std::string& key)
{
    for (const auto& entry : std::filesystem::directory_iterator(kBundle + "/localization/" + language)) {
        const std::string file = TempDir::read(entry.path().string());
        const size_t at = file.find("name=\"" + key + "\">");
        if (at != std::string::npos) {
            const size_t from = at + key.size() + 8;
            return file.substr(from, file.find("</String>", from) - from);
        }
    }
    return "";
}

void checkRows(const std::string& profile, const std::string& env, const std::vector<TutorialRow>& rows,
               const TutorialRun& run)
{
    const std::string who = whoOf(profile, env);
    const std::set<std::string> keys = localisationKeys(env.empty() ? "EN" : "RU");
    Shown shown;
    for (size_t i = 0; i < rows.size() && i < run.rows; ++i) {
        const TutorialRow& row = rows[i];
        const std::string where = who + " tutorial " + row.name;
        const std::string& dump = run.dumps.at(row.name);
        ASSERT_FALSE(dump.empty()) << where << ": no dump";
        EXPECT_EQ(currentOf(dump), row.screen) << where << ": not on its screen after " << row.reach;
        EXPECT_EQ(shownBox(dump), row.box) << where << ": not its box after " << row.reach;
        // The screens' known findings hold here too.
        addShown(shown, currentOf(dump), dump, currentOf(dump));
        for (const auto& [widget, what] : findings(dump, currentOf(dump), keys))
            if (!known(kKnown, who, currentOf(dump), widget, what) &&
                !known(kTutorialKnown, who, currentOf(dump), widget, what))
                ADD_FAILURE() << where << " " << widget << " " << what;
        const Rect target = row.target.empty() ? Rect{} : placeIn(dump, row.target);
        for (const auto& [arrow, what] : arrowFindings(dump, row.arrow, row.key, target))
            ADD_FAILURE() << where << " " << arrow << " " << what;
        if (row.box != "-") {
            const std::string message = textOf(env.empty() ? "EN" : "RU", row.key);
            EXPECT_FALSE(message.empty()) << row.key;
            EXPECT_NE(dump.find("text=\"" + message + "\""), std::string::npos)
                << where << ": the box does not say " << row.key;
        }
        if (!row.trace.empty()) {
            const size_t line = run.trace.find("\n" + row.trace);
            EXPECT_TRUE(line != std::string::npos && line < run.marks[i])
                << where << ": no \"" << row.trace << "\" by its dump";
        }
    }
    checkKnownFindingsMatched(who, kKnown, shown);
    checkKnownFindingsMatched(who, kTutorialKnown, shown);
}

} // namespace

void walkTutorial(const std::string& profile, const std::string& env)
{
    const std::vector<TutorialRow> rows = profile == "tablet" ? tabletRows() : phoneRows();
    // Each start as far as the dumps before give its taps (in the walk's own
    // language: the elements of a group stand in the order of their names).
    std::map<std::string, std::string> dumps;
    TutorialRun run;
    for (int start = 0; start < 16; ++start) {
        run = runRows(profile, rows, dumps, env);
        if (::testing::Test::HasFailure() && run.rows == 0)
            return;
        const bool further = run.rows > dumps.size();
        dumps = run.dumps;
        if (run.rows == rows.size() || !further)
            break;
    }
    ASSERT_EQ(run.rows, rows.size()) << profile << ": the tutorial walk stops at " << rows[run.rows].name;
    checkRows(profile, env, rows, run);
}

} // namespace screen_check
