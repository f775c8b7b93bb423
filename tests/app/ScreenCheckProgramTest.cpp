// The screen check: on each profile, every screen its "layouts.xml" declares,
// reached as a player reaches it (a tap on the button that leads there), is
// dumped once it has settled and checked, naming the profile, the screen and
// the widget on failure:
//   1. back: the screen's back button and the back key each return to the
//      screen it was reached from;
//   2. no raw text key shows;
//   3. nothing tappable is covered by a picture drawn above it or cut off by
//      the screen's edge;
//   4. no text is wider or taller than its frame, runs past the screen's edge
//      or is broken inside a word, and no counter is covered;
//   5. no picture a shown widget names is missing;
//   6. the ink of a text (where its lines land) stays inside its frame, with
//      one unit of slack, and inside the box it is on; a button's caption
//      keeps a margin from the button's edges; two texts' ink never meets;
//      no widget that takes taps (a close button) lies over a text's ink,
//      and a button drawn beside a text in a box leaves its ink some room;
//   7. a shown button's centre is covered by no other widget that takes or
//      swallows taps (a tutorial arrow or its plate);
//   8. a box stands inside the screen;
//   9. in the alphabetical lists a name stands nearer its own picture than
//      the next letter's heading, and at least three rows are in sight.
// One program start per profile walks the whole table; a second one walks the
// main menu, the options and the encyclopedia in Russian (the longest words).
// The tables are held to "layouts.xml": a declared screen that no walk reaches
// needs its reason in kNotWalked, and a known finding that matches nothing on
// a profile fails that profile's walk.
// The boxes (below) are opened in each state a player meets, in English and
// in Russian, one program start each, and checked as the screens are.
// Then the tap walk (below) taps every widget the walk found, one at a time,
// and wants an effect of each tap and something drawn on every screen and pane.
#include "CloudServicesStub.h"
#include "ProgramSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fnmatch.h>

namespace {

// Steps a reached screen gets to settle (its transition, a dialog's pop-in,
// entries flying in) before it is dumped.
const int kSettle = 50;

// One screen of the walk. `reach` are the steps from the screen `from`,
// separated by ";": "FILE:BUTTON" taps the centre of that button of the
// profile's layout file, "=LINE" is a script line as it is.
struct Screen {
    std::string name;
    // The sub-screen shown in the play menu's right area (tablet), "" for none.
    std::string sub;
    std::string from;
    std::string reach;
    // The screen's back button, "" for none.
    std::string back;
    // Why the back button and the back key do not lead to `from`, "" when they
    // do; and why a screen is reached by `layout` instead of a tap.
    std::string why;
};

// Screens no sample menu leads to are switched to by the script's `layout`;
// the game-side screens (the game, its side screens, the mini-games, the
// puzzles, the planet) are the game's and are reached the same way. Their
// back leads into the game, so only the screen checks apply to them.
const char* const kGameSide = "a game-side screen: entered from the game, its back leads into the game";

// The shop's first visit brings up its reward box (checked with the shop),
// which the back key closes first.
const char* const kShopFirstVisit = "its first visit's reward box takes the back key";

std::vector<Screen> tabletScreens()
{
    return {
        {"MainMenu", "", "", "", "", "the back key on the main menu asks to leave the game"},
        {"Options", "", "MainMenu", "main_menu.xml:options", "back", ""},
        {"Options", "about", "Options", "options.xml:tab_about", "", "a pane of the same screen"},
        {"Options", "progress", "Options", "options.xml:tab_progress", "", "a pane of the same screen"},
        {"Options", "language", "Options", "options.xml:tab_language", "", "a pane of the same screen"},
        {"Credits", "", "MainMenu", "main_menu.xml:credits", "back", ""},
        {"Encyclopedia", "", "MainMenu", "main_menu.xml:encyclopedia", "back", ""},
        {"Achievements", "", "MainMenu", "main_menu.xml:achievements", "back", ""},
        {"Fortune", "", "MainMenu", "main_menu.xml:fortune", "back", ""},
        {"ShopMoney", "", "MainMenu", "main_menu.xml:bank", "back", ""},
        {"Universe", "", "MainMenu", "main_menu.xml:universe_open", "back", ""},
        {"PlayMenu", "MainGameMenu", "MainMenu", "main_menu.xml:play", "back", ""},
        {"PlayMenu", "QuestsMenu", "PlayMenu", "play_menu.xml:item_QuestsMenu", "",
         "a sub-screen of the play menu, whose back is checked with it"},
        {"PlayMenu", "PuzzlesMenu", "PlayMenu", "play_menu.xml:item_PuzzlesMenu", "",
         "a sub-screen of the play menu, whose back is checked with it"},
        {"PlayMenu", "MiniGamesMenu", "PlayMenu", "play_menu.xml:item_MiniGamesMenu", "",
         "a sub-screen of the play menu, whose back is checked with it"},
        {"ArtifactsMenu", "", "PlayMenu", "play_menu.xml:artifacts", "back", ""},
        // After the encyclopedia, so that the walk up to it, with its random
        // pick of an element, stays as it was.
        {"Options", "progress", "Options", "options.xml:tab_progress;options.xml:reset_toggle", "",
         "a pane of the same screen, its rows' reset buttons shown"},
        {"PinCode", "", "MainMenu", "=cmd - layout PinCode", "", "no sample menu opens the parental code"},
        {"Lootsie", "", "MainMenu", "=cmd - layout Lootsie", "", "no sample menu opens the rewards service"},
        {"Groups", "", "MainMenu", "=cmd - layout Groups", "", kGameSide},
        {"Shop", "", "Groups", "groups.xml:shop", "", kShopFirstVisit},
    };
}

std::vector<Screen> phoneScreens()
{
    return {
        {"MainMenu", "", "", "", "", "the back key on the main menu asks to leave the game"},
        {"Options", "", "MainMenu", "main_menu.xml:options", "back", ""},
        {"Options", "about", "Options", "options.xml:tab_about", "", "a pane of the same screen"},
        {"Options", "progress", "Options", "options.xml:tab_progress", "", "a pane of the same screen"},
        {"Language", "", "Options", "options.xml:tab_general;options.xml:language", "back", ""},
        {"Credits", "", "MainMenu", "main_menu.xml:credits", "back", ""},
        {"Encyclopedia", "", "MainMenu", "main_menu.xml:encyclopedia", "back", ""},
        {"Achievements", "", "MainMenu", "main_menu.xml:achievements", "back", ""},
        {"Fortune", "", "MainMenu", "main_menu.xml:fortune", "back", ""},
        {"ShopMoney", "", "MainMenu", "main_menu.xml:bank", "back", ""},
        {"Universe", "", "MainMenu", "main_menu.xml:universe_open", "back", ""},
        {"PlayMenu", "", "MainMenu", "main_menu.xml:play", "back", ""},
        {"MainGameMenu", "", "PlayMenu", "play_menu.xml:main_game", "back", ""},
        {"QuestsMenu", "", "PlayMenu", "play_menu.xml:quests", "back", ""},
        {"PuzzlesMenu", "", "PlayMenu", "play_menu.xml:puzzles", "back", ""},
        {"MiniGamesMenu", "", "PlayMenu", "play_menu.xml:minigames", "back", ""},
        {"ArtifactsMenu", "", "PlayMenu", "play_menu.xml:artifacts", "back", ""},
        // After the encyclopedia, so that the walk up to it, with its random
        // pick of an element, stays as it was.
        {"Options", "progress", "Options", "options.xml:tab_progress;options.xml:reset_toggle", "",
         "a pane of the same screen, its rows' reset buttons shown"},
        {"PinCode", "", "MainMenu", "=cmd - layout PinCode", "", "no sample menu opens the parental code"},
        {"Lootsie", "", "MainMenu", "=cmd - layout Lootsie", "", "no sample menu opens the rewards service"},
        {"Groups", "", "MainMenu", "=cmd - layout Groups", "", kGameSide},
        {"Shop", "", "Groups", "groups.xml:shop", "", kShopFirstVisit},
    };
}

// What the game hands a game-side screen before it switches to it, where the
// screen shows nothing without it: a reaction's result (Steam, made again),
// the artifact the artifacts menu chose, the game the showcase's banner chose.
const std::map<std::string, std::string> kHandedOver = {
    {"ReactionResult",
     R"(=cmd - add_message REACTION_RESULT "{\"game\":\"main_game_1\",\"results\":[{\"name\":\"Steam\",\"new\":false}]}")"},
    {"Artifacts", "=cmd - add_message artifactID art_spring"},
    {"ArtifactsDesc", "=cmd - add_message artifactID art_spring"},
    {"UniverseGame", "=cmd - add_message game_id uni_game1"},
};

// The game-side screens, walked in one more program start per profile: the
// game is entered ("Groups"), then each screen is switched to by `layout`, as
// the game switches to it. Their back leads into the game, so only the screen
// checks apply to them. "Reaction" is not in the walk: it shows while a
// reaction's sources fly together and leaves by itself before it settles (it
// returns at once when no reaction waits); the play tests walk it.
std::vector<Screen> gameSideScreens(bool tablet)
{
    std::vector<std::string> names = {"Teaser",      "ReactionResult", "Hint1",         "Log",
                                      "GameOver",    "ZuzavErur",      "Zarovuda",      "Puzzle",
                                      "UndoLayout",  "EventSanta",     "EventQAD",      "EventSurvivor",
                                      "Event20th",   "EventCrosses",   "EventGauge",    "Planet",
                                      "UniverseGame", "Artifacts",     "ArtifactsDesc"};
    // The phone's alphabet, a portrait screen the tablet does not declare.
    if (!tablet)
        names.push_back("AlphabetPortrait");
    std::vector<Screen> screens = {{"Groups", "", "", "=cmd - layout Groups", "", kGameSide}};
    // The tablet's game screen shows the hints, the log and the alphabet in
    // its side panes, opened from its buttons.
    if (tablet) {
        for (const auto& [pane, button] : {std::pair<const char*, const char*>{"hints", "hint"},
                                           {"log_panel", "log"},
                                           {"search_panel", "search_button_left"}})
            screens.push_back({"Groups", pane, "", std::string("=cmd - layout Groups;groups.xml:") + button, "",
                               kGameSide});
    }
    for (const std::string& name : names) {
        auto handed = kHandedOver.find(name);
        screens.push_back({name, "", "", (handed != kHandedOver.end() ? handed->second + ";" : std::string()) +
                                             "=cmd - layout " + name,
                           "", kGameSide});
    }
    return screens;
}

// The Russian pass: the screens with the longest words.
std::vector<Screen> russianScreens(bool tablet)
{
    std::vector<Screen> all = tablet ? tabletScreens() : phoneScreens();
    std::vector<Screen> kept;
    for (Screen s : all) {
        if (s.name != "MainMenu" && s.name != "Options" && s.name != "Encyclopedia")
            continue;
        if (s.why.empty())
            s.why = "back is walked in English";
        kept.push_back(s);
    }
    return kept;
}

// Findings the check knows of and leaves for now: "PROFILE SCREEN WIDGET" (a
// "*" matches any run of characters), the reason, and what is found (a
// pattern, "" for anything). Each must match a finding on every profile it
// names.
struct KnownFinding {
    std::string where;
    std::string why;
    std::string what;
};

const std::vector<KnownFinding> kKnown = {
    {"phone Credits Credits/stage/*", "the credits show flies element pictures into each other as they combine",
     ".* is covered by Credits/stage/.*"},
    {"* * ShopMoney/*/old_price",
     "a discounted pack's old price is struck through on purpose: its line \"cross_out\" is drawn across it",
     ".* is covered by ShopMoney/.*/cross_out"},
};

// ---- reading a dump

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    float area() const { return std::max(w, 0.0f) * std::max(h, 0.0f); }
    Rect meet(const Rect& o) const
    {
        Rect r;
        r.x = std::max(x, o.x);
        r.y = std::max(y, o.y);
        r.w = std::min(x + w, o.x + o.w) - r.x;
        r.h = std::min(y + h, o.y + o.h) - r.y;
        if (r.w < 0 || r.h < 0)
            r.w = r.h = 0;
        return r;
    }
};

// A rectangle grown by `by` units on every side.
Rect grown(const Rect& r, float by)
{
    return Rect{r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by};
}

struct Item {
    std::string line;
    std::string cls;
    std::string name;
    size_t depth = 0;
    Rect frame;  // as dumped
    Rect screen; // on the design screen
    bool shown = false;
    bool overlay = false;
    // Below a scroll view or a carousel: moved by it, so where it lands on the
    // screen is the container's business.
    bool moved = false;
    // Below a carousel, which places its items itself: where they land is not
    // in the dump.
    bool unplaced = false;
    // Turned, or below a turned widget: where its ink lands is not in the
    // dump's frames.
    bool turned = false;
    size_t end = 0; // one past its subtree
    std::string path; // names from the screen down
    // A picture a widget draws over its own children (a scroll view's arrow):
    // the index of that widget; -1 for a widget line.
    long over = -1;
};

Rect parseRect(const std::string& text)
{
    Rect r;
    std::sscanf(text.c_str(), "%f,%f,%f,%f", &r.x, &r.y, &r.w, &r.h);
    return r;
}

std::string className(const std::string& line)
{
    size_t start = line.find_first_not_of(' ');
    return line.substr(start, line.find(' ', start) - start);
}

std::string nameOf(const std::string& line)
{
    size_t at = line.find(" name=\"");
    return at == std::string::npos ? "" : line.substr(at + 7, line.find('"', at + 7) - at - 7);
}

// The widget lines of the current screen's section and of the overlay.
std::vector<Item> readItems(const std::string& dump, const std::string& screen)
{
    std::vector<Item> items;
    std::vector<size_t> stack;
    bool inside = false;
    bool overlay = false;
    for (const std::string& line : lines(dump)) {
        if (line.empty())
            continue;
        if (line[0] != ' ') {
            overlay = line == "overlay";
            inside = overlay || line == "screen " + screen;
            // A section's last subtrees end with it.
            for (size_t i : stack)
                items[i].end = items.size();
            stack.clear();
            continue;
        }
        if (!inside || line.find(" frame=") == std::string::npos)
            continue;
        Item item;
        item.line = line;
        item.cls = className(line);
        item.name = nameOf(line);
        item.depth = indentOf(line) / 2;
        item.frame = parseRect(dumpField(line, "frame"));
        item.overlay = overlay;
        while (!stack.empty() && items[stack.back()].depth >= item.depth) {
            items[stack.back()].end = items.size();
            stack.pop_back();
        }
        item.screen = item.frame;
        const std::string scale = dumpField(line, "scale");
        if (!scale.empty()) {
            float sx = 1, sy = 1;
            std::sscanf(scale.c_str(), "%f,%f", &sx, &sy);
            item.screen.w *= sx;
            item.screen.h *= sy;
        }
        item.shown = dumpField(line, "visible") == "1" && dumpField(line, "alpha") != "0";
        item.turned = !dumpField(line, "rot").empty();
        item.path = item.name;
        if (!stack.empty()) {
            const Item& parent = items[stack.back()];
            item.screen.x += parent.screen.x;
            item.screen.y += parent.screen.y;
            item.shown = item.shown && parent.shown;
            const bool scrolls = !dumpField(parent.line, "content").empty();
            item.moved = parent.moved || scrolls || parent.cls.find("Gallery") != std::string::npos;
            item.unplaced = parent.unplaced || parent.cls.find("Gallery") != std::string::npos;
            item.turned = item.turned || parent.turned;
            item.path = parent.path + "/" + item.name;
            if (scrolls) {
                // Rows stand in the content, whose origin is the scroll
                // position; a row crossing the view's edge is drawn squeezed,
                // so only rows mostly inside it count as shown.
                const Rect content = parseRect(dumpField(parent.line, "content"));
                item.screen.x += content.x;
                item.screen.y += content.y;
                item.shown = item.shown && parent.screen.meet(item.screen).area() >= 0.5f * item.screen.area();
            }
        }
        stack.push_back(items.size());
        items.push_back(item);
    }
    for (size_t i : stack)
        items[i].end = items.size();
    // A scroll view's arrow, drawn over its rows.
    const size_t count = items.size();
    for (size_t i = 0; i < count; ++i) {
        const std::string arrow = dumpField(items[i].line, "arrow");
        if (arrow.empty())
            continue;
        Item over;
        over.cls = "arrow";
        over.name = "arrow";
        over.path = items[i].path + "/(its arrow)";
        over.line = " image=arrow";
        over.screen = parseRect(arrow);
        over.screen.x += items[i].screen.x;
        over.screen.y += items[i].screen.y;
        over.shown = items[i].shown;
        over.unplaced = items[i].unplaced;
        over.overlay = items[i].overlay;
        over.over = static_cast<long>(i);
        over.end = items.size() + 1;
        items.push_back(over);
    }
    return items;
}

// Whether `above` is drawn over the widget at `i`: a picture after its
// subtree, or the arrow of a scroll view it lies in.
bool drawnOver(const std::vector<Item>& items, size_t i, size_t j)
{
    const Item& above = items[j];
    if (above.over < 0)
        return j >= items[i].end;
    const size_t view = static_cast<size_t>(above.over);
    return view < i && i < items[view].end;
}

bool isLabel(const Item& item)
{
    return item.line.find(" font=") != std::string::npos && item.line.find(" text=\"") != std::string::npos;
}

bool takesTaps(const Item& item)
{
    return item.cls.find("Button") != std::string::npos || item.cls.find("Gallery") != std::string::npos ||
           item.cls == "GroupImage";
}

// Whether the widget draws a picture of its own.
bool drawsPicture(const Item& item)
{
    if (item.cls == "ElementImage" || item.cls == "GroupImage")
        return true;
    // A banner shows its picture once it has one.
    if (item.cls == "FeaturedImage")
        return dumpField(item.line, "banner") != "-" && !dumpField(item.line, "banner").empty();
    std::string image = dumpField(item.line, "image");
    return !image.empty() && item.line.find(" missing=1") == std::string::npos;
}

// Balances, prices and counters.
bool isCounter(const std::vector<Item>& items, size_t i)
{
    static const std::regex name("value|price|amount|.*_amount|qty|count|mana.*");
    if (!isLabel(items[i]) || !std::regex_match(items[i].name, name))
        return false;
    return true;
}

// Where a widget sits over others on purpose: dialogs and their backdrop,
// tutorial arrows and plates, the overlay.
bool meantToCover(const Item& item)
{
    return item.overlay || item.cls.find("Tutorial") != std::string::npos;
}

// Whether a picture drawn above a widget hides it: shown, placed where the
// widget's own position is known, and not something meant to sit over the
// screen (unless the widget is itself in the overlay).
bool canCover(const Item& item, const Item& above)
{
    return above.shown && drawsPicture(above) && !above.unplaced && !item.unplaced &&
           !(meantToCover(above) && !item.overlay);
}

// Where the lines of a text land on the screen (its ink): its text box moved
// to the label's place; the label's frame when it has no text.
Rect inkOf(const Item& item)
{
    const std::string box = dumpField(item.line, "textbox");
    if (box.empty())
        return item.screen;
    const Rect b = parseRect(box);
    return Rect{item.screen.x + b.x, item.screen.y + b.y, b.w, b.h};
}

bool inside(const Rect& r, const Point& p)
{
    return p.x >= r.x && p.y >= r.y && p.x <= r.x + r.w && p.y <= r.y + r.h;
}

// A message box or dialog: a widget of the overlay that the box queue shows.
bool isBox(const Item& item)
{
    return item.overlay && (item.cls.find("Dialog") != std::string::npos ||
                            item.cls.find("MessageBox") != std::string::npos ||
                            item.cls.find("Msg") != std::string::npos);
}

// The innermost box the widget at `i` is on, -1 for none.
long boxOf(const std::vector<Item>& items, size_t i)
{
    long found = -1;
    for (size_t k = 0; k < i; ++k)
        if (i < items[k].end && isBox(items[k]))
            found = static_cast<long>(k);
    return found;
}

// Whether the widget at `j` takes the taps that reach it without being a
// button: a tutorial arrow and what it carries (its plate, its text).
bool swallowsTaps(const std::vector<Item>& items, size_t j)
{
    for (size_t k = 0; k <= j; ++k)
        if (items[k].cls.find("TutorialArrow") != std::string::npos && j < items[k].end)
            return items[j].frame.area() > 0;
    return false;
}

// Whether the widget at `j` is part of a tutorial arrow whose tip (its
// origin) lies on `target`: an arrow points into what it names.
bool pointsAt(const std::vector<Item>& items, size_t j, const Item& target)
{
    for (size_t k = 0; k <= j; ++k)
        if (items[k].cls.find("TutorialArrow") != std::string::npos && j < items[k].end)
            return inside(target.screen, Point{items[k].screen.x, items[k].screen.y});
    return false;
}

// Whether a widget that takes taps lies over the widget's text: a close
// button drawn without a picture of its own still takes the finger there.
bool takesTapsOver(const Item& item, const Item& above)
{
    return above.shown && !above.unplaced && !item.unplaced && takesTaps(above) && above.frame.area() > 0 &&
           !(meantToCover(above) && !item.overlay);
}

// The keys of the language's localisation files whose text differs from the
// key ("Dragon" is an English word and the key of the Russian "Дракон").
std::set<std::string> localisationKeys(const std::string& language)
{
    std::set<std::string> keys;
    {
        const std::string folder = kBundle + "/localization/" + language;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            // The links are addresses, not texts a screen shows.
            if (entry.path().extension() != ".xml" || entry.path().filename() == "knowledge.xml")
                continue;
            TiXmlDocument document;
            if (!document.LoadFile(entry.path().string().c_str()) || document.RootElement() == nullptr)
                continue;
            for (const TiXmlElement* e = document.RootElement()->FirstChildElement("String"); e != nullptr;
                 e = e->NextSiblingElement("String")) {
                const char* key = e->Attribute("name");
                const char* text = e->GetText();
                if (key != nullptr && (text == nullptr || std::string(text) != key))
                    keys.insert(key);
            }
        }
    }
    return keys;
}

struct Design {
    float w = 0, h = 0;
};

Design designOf(const std::string& dump)
{
    Design d;
    for (const std::string& line : lines(dump))
        if (line.rfind("scaler design=", 0) == 0)
            std::sscanf(line.c_str(), "scaler design=%fx%f", &d.w, &d.h);
    return d;
}

std::string currentOf(const std::string& dump)
{
    for (const std::string& line : lines(dump))
        if (line.rfind("switcher ", 0) == 0)
            return dumpField(line, "current");
    return "";
}

// The room a button's caption leaves at each side of the button.
const float kCaptionMargin = 4.0f;
// The room a text's ink leaves to a button drawn beside it.
const float kInkClearance = 3.0f;

// Checks 2 to 8 on one dump; one text per finding ("WIDGET: what").
std::vector<std::pair<std::string, std::string>> findings(const std::string& dump, const std::string& screen,
                                                          const std::set<std::string>& keys)
{
    std::vector<std::pair<std::string, std::string>> found;
    const Design design = designOf(dump);
    const Rect whole{0, 0, design.w, design.h};
    std::vector<Item> items = readItems(dump, screen);
    static const std::regex rawKey("^[A-Z][A-Z0-9]*(_[A-Z0-9]+)+$");
    auto add = [&](const Item& item, const std::string& what) { found.emplace_back(item.path, what); };
    // 1. One way back on a screen.
    std::string backs;
    for (const Item& item : items)
        if (item.shown && !item.overlay && takesTaps(item) && (item.name == "back" || item.name == "back_main"))
            backs += (backs.empty() ? "" : ", ") + item.path;
    if (backs.find(", ") != std::string::npos)
        found.emplace_back(screen, "shows more than one back button: " + backs);
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        if (!item.shown)
            continue;
        // 5. Pictures.
        if (item.line.find(" missing=1") != std::string::npos)
            add(item, "its picture " + dumpField(item.line, "image") + " is missing");
        // 3. Tappable widgets: inside the screen, not covered.
        if (takesTaps(item) && item.frame.area() > 0) {
            if (!item.moved && whole.meet(item.screen).area() + 1.0f < item.screen.area())
                add(item, "lies partly outside the screen");
            for (size_t j = i + 1; j < items.size(); ++j) {
                const Item& above = items[j];
                if (!drawnOver(items, i, j) || !canCover(item, above) || pointsAt(items, j, item))
                    continue;
                const float covered = item.screen.meet(above.screen).area();
                if (covered >= 0.1f * item.screen.area() && covered > 64.0f)
                    add(item, "is covered by " + above.path);
            }
        }
        // An element picture's name, drawn below its tile.
        const std::string caption = dumpField(item.line, "caption");
        if (!caption.empty()) {
            const std::string element = dumpField(item.line, "element");
            if (!dumpField(item.line, "broken").empty())
                add(item, "caption of " + element + " is broken inside a word");
            Rect area = parseRect(caption);
            area.x += item.screen.x;
            area.y += item.screen.y;
            for (size_t j = i + 1; j < items.size(); ++j) {
                const Item& above = items[j];
                if (drawnOver(items, i, j) && canCover(item, above) &&
                    area.meet(above.screen).area() > 4.0f)
                    add(item, "caption of " + element + " is covered by " + above.path);
            }
        }
        if (!isLabel(item))
            continue;
        const std::string text = dumpText(item.line);
        if (text.empty())
            continue;
        // 2. Raw keys.
        if (std::regex_match(text, rawKey) || keys.count(text) != 0)
            add(item, "shows the raw key " + text);
        // 4. Text in its frame and on the screen, words whole.
        const std::string box = dumpField(item.line, "textbox");
        if (!box.empty()) {
            const Rect b = parseRect(box);
            const bool lines = dumpField(item.line, "textw").find(',') != std::string::npos;
            // A line's width counts its glyphs' overhang, which the wrap leaves
            // out: a few units are allowed for it.
            if (b.x < -3.0f || b.x + b.w > item.frame.w + 3.0f)
                add(item, "text \"" + text + "\" is " + std::to_string(static_cast<int>(b.w)) + " wide in a frame " +
                              std::to_string(static_cast<int>(item.frame.w)) + " wide");
            if (lines && b.h > item.frame.h + 2.0f)
                add(item, "text \"" + text + "\" is " + std::to_string(static_cast<int>(b.h)) + " high in a frame " +
                              std::to_string(static_cast<int>(item.frame.h)) + " high");
            const Rect onScreen{item.screen.x + b.x, item.screen.y + b.y, b.w, b.h};
            if (!item.moved && (onScreen.x < -1.0f || onScreen.y < -1.0f || onScreen.x + onScreen.w > design.w + 1.0f ||
                                onScreen.y + onScreen.h > design.h + 1.0f))
                add(item, "text \"" + text + "\" runs past the screen's edge");
        }
        if (!dumpField(item.line, "broken").empty())
            add(item, "text \"" + text + "\" is broken inside a word");
        // 4. Texts stay in sight: no picture drawn over them, and no widget
        // that takes taps (a close button) over their ink.
        const Rect textArea = box.empty() ? item.screen : inkOf(item);
        const bool counter = isCounter(items, i);
        for (size_t j = i + 1; j < items.size(); ++j) {
            const Item& above = items[j];
            if (!drawnOver(items, i, j) || !(canCover(item, above) || takesTapsOver(item, above)))
                continue;
            const float covered = textArea.meet(above.screen).area();
            if (covered > 4.0f)
                add(item, (counter ? "counter \"" : "text \"") + text + "\" is covered by " + above.path);
            else if (!box.empty() && takesTapsOver(item, above) && drawsPicture(above) &&
                     grown(textArea, kInkClearance).meet(above.screen).area() > 0.0f)
                add(item, "text \"" + text + "\" touches " + above.path);
        }
    }
    // 6. Ink: the lines of a text stay inside its frame (one unit of slack)
    // and inside the box it is on; two texts' ink never meets.
    std::vector<size_t> inked;
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        if (!item.shown || item.unplaced || item.turned || !isLabel(item) || dumpText(item.line).empty() ||
            dumpField(item.line, "textbox").empty())
            continue;
        inked.push_back(i);
        const std::string text = dumpText(item.line);
        const Rect b = parseRect(dumpField(item.line, "textbox"));
        // A single line's box is the font's line height, taller than its
        // letters: only the lines of a wrapped text must stand in the frame.
        const bool wrapped = dumpField(item.line, "textw").find(',') != std::string::npos;
        if (wrapped && (b.y < -1.0f || b.y + b.h > item.frame.h + 1.0f))
            add(item, "ink of \"" + text + "\" stands " + std::to_string(static_cast<int>(b.h)) +
                          " high at " + std::to_string(static_cast<int>(b.y)) + " in a frame " +
                          std::to_string(static_cast<int>(item.frame.h)) + " high");
        // A button's caption keeps a margin from the button's edges.
        for (size_t k = 0; k < i; ++k) {
            const Item& button = items[k];
            if (i >= button.end || !takesTaps(button) || !drawsPicture(button))
                continue;
            const Rect ink = inkOf(item);
            if (ink.x < button.screen.x + kCaptionMargin ||
                ink.x + ink.w > button.screen.x + button.screen.w - kCaptionMargin)
                add(item, "caption \"" + text + "\" fills its button " + button.path + " to the edge");
        }
        const long box = boxOf(items, i);
        if (box >= 0 && !item.moved) {
            const Rect ink = inkOf(item);
            const Rect& frame = items[static_cast<size_t>(box)].screen;
            if (frame.meet(ink).area() + 1.0f < ink.area())
                add(item, "ink of \"" + text + "\" runs out of its box " + items[static_cast<size_t>(box)].path);
        }
    }
    for (size_t a = 0; a < inked.size(); ++a)
        for (size_t c = a + 1; c < inked.size(); ++c) {
            const Item& first = items[inked[a]];
            const Item& second = items[inked[c]];
            if (first.moved != second.moved || first.overlay != second.overlay)
                continue;
            if (inkOf(first).meet(inkOf(second)).area() > 1.0f)
                add(first, "ink of \"" + dumpText(first.line) + "\" meets the ink of " + second.path + " \"" +
                               dumpText(second.line) + "\"");
        }
    // 7. A shown button's centre is its own: no other widget that takes or
    // swallows taps (a tutorial arrow, its plate) is drawn over it.
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        if (!item.shown || item.unplaced || item.over >= 0 || !takesTaps(item) || item.frame.area() <= 0 ||
            item.cls == "GalleryControl")
            continue;
        const Point centre{item.screen.x + item.screen.w / 2, item.screen.y + item.screen.h / 2};
        for (size_t j = item.end; j < items.size(); ++j) {
            const Item& above = items[j];
            if (!above.shown || above.unplaced || above.over >= 0 || (above.overlay && !item.overlay) ||
                !(takesTaps(above) || swallowsTaps(items, j)) || !inside(above.screen, centre))
                continue;
            add(item, "its centre is covered by " + above.path);
            break;
        }
    }
    // 9. The alphabetical lists: each element's name nearer its own picture
    // than the next letter's heading, and at least three rows of headings
    // and pictures in sight when the list holds them.
    for (size_t a = 0; a < items.size(); ++a) {
        const Item& list = items[a];
        if (!list.shown || list.cls != "AlphabetWidget")
            continue;
        float rowHeight = 0;
        bool header = false, line = false;
        for (size_t k = a + 1; k < list.end; ++k) {
            const Item& item = items[k];
            if (item.depth != list.depth + 1)
                continue;
            if (!header && item.name == "alphabet_header") {
                rowHeight += item.frame.h;
                header = true;
            } else if (!line && item.cls == "AlphabetLine") {
                rowHeight += item.frame.h;
                line = true;
            }
        }
        int groups = 0;
        std::sscanf(dumpField(list.line, "groups").c_str(), "%d", &groups);
        if (header && line && groups >= 3 && list.frame.h + 1.0f < 3 * rowHeight)
            add(list, "shows " + std::to_string(list.frame.h / rowHeight).substr(0, 3) +
                          " rows of its list, fewer than three");
        for (size_t k = a + 1; k < list.end; ++k) {
            const Item& picture = items[k];
            const std::string caption = dumpField(picture.line, "caption");
            if (!picture.shown || caption.empty())
                continue;
            const Rect c = parseRect(caption);
            const float top = picture.screen.y + c.y, bottom = top + c.h;
            const float above = top - (picture.screen.y + picture.frame.h);
            for (size_t h = k + 1; h < list.end; ++h) {
                const Item& letters = items[h];
                if (letters.name != "letters" || !isLabel(letters) || dumpField(letters.line, "textbox").empty())
                    continue;
                const float below = inkOf(letters).y - bottom;
                if (below < above)
                    add(picture, "its name stands " + std::to_string(static_cast<int>(below)) +
                                     " above the next heading \"" + dumpText(letters.line) + "\" and " +
                                     std::to_string(static_cast<int>(above)) + " below its picture");
                break;
            }
        }
    }
    // 8. A box stands inside the screen.
    for (const Item& item : items)
        if (item.shown && isBox(item) && whole.meet(item.screen).area() + 1.0f < item.screen.area())
            add(item, "the box lies partly outside the screen");
    return found;
}

// How often each known finding of a table matched a finding in this process,
// by its index in the table.
std::vector<int>& knownMatches(const std::vector<KnownFinding>& table)
{
    static std::map<const std::vector<KnownFinding>*, std::vector<int>> matches;
    std::vector<int>& counts = matches[&table];
    counts.resize(table.size(), 0);
    return counts;
}

bool known(const std::vector<KnownFinding>& table, const std::string& profile, const std::string& screen,
           const std::string& widget, const std::string& what)
{
    for (const KnownFinding& k : table) {
        if (!k.what.empty() && !std::regex_match(what, std::regex(k.what)))
            continue;
        char p[64] = {}, s[64] = {}, w[256] = {};
        if (std::sscanf(k.where.c_str(), "%63s %63s %255s", p, s, w) != 3)
            continue;
        // "*" matches any run of characters, "/" included.
        auto fits = [](const std::string& pattern, const std::string& value) {
            return fnmatch(pattern.c_str(), value.c_str(), 0) == 0;
        };
        if (fits(p, profile) && fits(s, screen) && fits(w, widget)) {
            ++knownMatches(table)[static_cast<size_t>(&k - table.data())];
            return true;
        }
    }
    return false;
}

// ---- the walk

// The layout file of a screen in the profile's "layouts.xml".
std::string layoutFileOf(const std::string& aspect, const std::string& screen)
{
    TiXmlDocument document;
    const std::string path = kBundle + "/aspect/" + aspect + "/layouts.xml";
    if (!document.LoadFile(path.c_str()) || document.RootElement() == nullptr)
        return "";
    for (const TiXmlElement* e = document.RootElement()->FirstChildElement("Layout"); e != nullptr;
         e = e->NextSiblingElement("Layout"))
        if (e->Attribute("name") != nullptr && screen == e->Attribute("name") && e->Attribute("xml") != nullptr)
            return e->Attribute("xml");
    return "";
}

struct Walk {
    std::string script;
    // Per row: the dumps of the reached screen, after the back key and after
    // the back button ("" when not taken).
    struct Dumps {
        std::string reached, key, button;
    };
    std::vector<Dumps> dumps;
};

std::string stepLines(const std::string& aspect, const std::string& reach, int settle = kSettle)
{
    std::string out;
    size_t start = 0;
    while (start < reach.size()) {
        size_t end = reach.find(';', start);
        if (end == std::string::npos)
            end = reach.size();
        const std::string step = reach.substr(start, end - start);
        start = end + 1;
        if (step.empty())
            continue;
        if (step[0] == '=') {
            out += step.substr(1) + "\n";
        } else {
            const size_t colon = step.find(':');
            out += "tap " + at(layoutCentre(aspect, step.substr(0, colon), step.substr(colon + 1))) + "\n";
        }
        out += "wait " + std::to_string(settle) + "\n";
    }
    return out;
}

Walk makeWalk(const std::string& aspect, const std::vector<Screen>& screens, const TempDir& dir,
              const std::string& tag)
{
    Walk walk;
    const std::string settle = "wait " + std::to_string(kSettle) + "\n";
    walk.script = settle;
    // The screens on the way from the main menu to the current one.
    std::vector<std::string> path = {"MainMenu"};
    // Leads to the screen: back along the way when it is on it, else to the
    // screen it is reached from and on by its taps.
    std::function<void(const std::string&)> goTo = [&](const std::string& target) {
        if (std::find(path.begin(), path.end(), target) != path.end()) {
            while (path.back() != target) {
                walk.script += "cmd - layout back\n" + settle;
                path.pop_back();
            }
            return;
        }
        for (const Screen& s : screens) {
            if (s.name == target && !s.from.empty() && s.from != target) {
                goTo(s.from);
                walk.script += stepLines(aspect, s.reach);
                path.push_back(target);
                return;
            }
        }
        ADD_FAILURE() << "no way to " << target;
    };
    for (size_t i = 0; i < screens.size(); ++i) {
        const Screen& s = screens[i];
        const std::string base = dir.file(tag + "_" + std::to_string(i));
        Walk::Dumps d;
        if (!s.from.empty())
            goTo(s.from);
        walk.script += stepLines(aspect, s.reach);
        d.reached = base + "_a.txt";
        walk.script += "dump " + d.reached + "\n";
        if (!s.from.empty() && s.why.empty()) {
            // Back by the key, there again, and back by the button.
            d.key = base + "_k.txt";
            walk.script += "key back\n" + settle + "dump " + d.key + "\n";
            if (!s.back.empty()) {
                walk.script += stepLines(aspect, s.reach);
                d.button = base + "_b.txt";
                walk.script += "tap " + at(layoutCentre(aspect, layoutFileOf(aspect, s.name), s.back)) + "\n" +
                               settle + "dump " + d.button + "\n";
            }
        } else if (!s.from.empty() && s.name != path.back()) {
            path.push_back(s.name);
        }
        walk.dumps.push_back(d);
    }
    walk.script += "quit\n";
    return walk;
}

// What a row's dumps show against what it wants; one failure per finding.
void checkRow(const std::string& profile, const Screen& s, const Walk::Dumps& d, const std::set<std::string>& keys)
{
    const std::string where = profile + " " + s.name + (s.sub.empty() ? "" : "/" + s.sub);
    const std::string reached = TempDir::read(d.reached);
    ASSERT_FALSE(reached.empty()) << where << ": no dump";
    EXPECT_EQ(currentOf(reached), s.name) << where << ": not reached by " << s.reach;
    if (!s.sub.empty()) {
        bool shown = false;
        for (const std::string& line : lines(reached))
            shown = shown || dumpField(line, "sub") == s.sub || dumpField(line, "pane") == s.sub;
        EXPECT_TRUE(shown) << where << ": " << s.sub << " not shown after " << s.reach;
    }
    for (const auto& [widget, what] : findings(reached, s.name, keys)) {
        if (!known(kKnown, profile, s.name, widget, what))
            ADD_FAILURE() << where << " " << widget << " " << what;
    }
    // 1. Back.
    if (!d.key.empty()) {
        EXPECT_EQ(currentOf(TempDir::read(d.key)), s.from) << where << ": the back key does not lead back";
    }
    if (!d.button.empty()) {
        EXPECT_EQ(currentOf(TempDir::read(d.button)), s.from) << where << ": its " << s.back
                                                               << " does not lead back";
    }
}

// Walks the screens on the profile (in `language`, "" for the sample's own)
// in one program start and checks every row; the dump of each reached row.
std::vector<std::string> walkAndCheck(const std::string& profile, const std::vector<Screen>& screens,
                                      const std::string& env)
{
    TempDir dir;
    const std::string aspect = profile == "tablet" ? "1024x768" : "320x568";
    const std::string documents = dir.file("D");
    std::filesystem::create_directories(documents);
    // The introduction seen (Play opens the play menu); no offer or invitation
    // pops up by itself over the walk.
    dir.write("D/config.txt", "showed_intro 1\nauto_offers_enabled 0\nauto_action_enable 0\n"
                              "social_net_messagebox_game_progress_next_show 1000000\n"
                              "config_should_suggest_rate_and_review 1\n"
                              "config_when_suggest_rate_and_review {5}\n");
    Walk walk = makeWalk(aspect, screens, dir, profile);
    dir.write("s.txt", walk.script);
    const auto start = std::chrono::steady_clock::now();
    ProgramRun run = runProgram(dir, "--headless --profile " + profile + " --fixed-step 20 --documents " + documents +
                                         " --script " + dir.file("s.txt"),
                                env);
    const auto seconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count() / 1000.0;
    std::printf("screen check %s%s%s: %zu screens in %.1f s\n", profile.c_str(), env.empty() ? "" : " (Russian)",
                screens.front().name == "Groups" ? " (game side)" : "", screens.size(), seconds);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
    if (run.code != 0)
        return {};
    const std::set<std::string> keys = localisationKeys(env.empty() ? "EN" : "RU");
    std::vector<std::string> reached;
    for (size_t i = 0; i < screens.size(); ++i) {
        checkRow(profile, screens[i], walk.dumps[i], keys);
        reached.push_back(TempDir::read(walk.dumps[i].reached));
    }
    return reached;
}

// ---- the boxes
//
// One more program start per profile and language opens the message boxes
// and dialogs a player meets, each in the states a player sees, and applies
// the screen checks to the screen with the box over it. The documents are
// those of a first start with the daily box due and the free spin of the
// wheel not yet taken; the rows follow each other in that one run. The
// prices of skipping an episode's artifacts and of the quest stand above the
// mana held, so the no-mana box and the quest's bank box come up; the bank's
// "Your reward" comes from buying the starter kit in the local test store;
// the first reaction reaches the count that suggests rating the game; the
// element hints assemble the first artifact. The cloud boxes take a run of
// their own against the services stub.
struct BoxRow {
    // The row's name, which the known findings name where a screen stands.
    std::string name;
    // The screen under the box.
    std::string screen;
    // Steps as a Screen's `reach` ("FILE:BUTTON" taps, "=LINE" script lines).
    std::string reach;
    // The box shown ("dialogs current=NAME"), "-" for none.
    std::string box;
};

std::vector<BoxRow> boxRows()
{
    const std::string daily = "message_box/message_box_daily_bonus.xml";
    const std::string box = "message_box/message_box.xml";
    const std::string rate = "message_box/message_box_rate_new.xml";
    return {
        {"daily_closed", "MainMenu", "", "daily_bonus_box"},
        {"daily_opened", "MainMenu", daily + ":open_bonus;=wait 40", "daily_bonus_box"},
        {"wheel_before", "Fortune", "=dismiss;=cmd - layout Fortune none", "-"},
        {"wheel_spinning", "Fortune", "fortune.xml:spin_free", "-"},
        {"wheel_prize", "Fortune", "=wait 800", "shop_bonus_box"},
        {"artifacts_box", "MainGameMenu",
         "=dismiss;=cmd - layout MainGameMenu none;=cmd cur_layout play_episode main_game_3", "message_box_artifact_episode"},
        {"no_mana", "MainGameMenu", "message_box/message_box_artifact_episode.xml:right", "message_box"},
        {"quest_offer", "MainMenu", "=dismiss;=cmd - layout MainMenu none;main_menu.xml:locked", "message_box"},
        {"quest_bank", "MainMenu", box + ":left", "message_box"},
        {"bank", "ShopMoney", box + ":left", "-"},
        {"buy_confirm", "ShopMoney", "shop_money.xml:buy_btn", "message_box"},
        {"starter_reward", "ShopMoney", box + ":left;=wait 100", "shop_bonus_box"},
        {"first_play", "Groups",
         "=dismiss;=cmd - play_episode main_game_1;=wait 30;=cmd - game_layout;=wait 60", "-"},
        // The fifth element of the main game is the count that suggests rating.
        {"rate_box", "Groups", "=react main_game_1 Earth Fire", "rate_box"},
        {"rate_stars", "Groups", rate + ":star2", "rate_box"},
        {"rate_feedback", "Groups", rate + ":rate", "rate_feedback_box"},
        // The element hint fills the spring artifact's slots one by one.
        {"art_complete", "Artifacts",
         "=dismiss;=cmd - layout ArtifactsMenu none;artifacts_menu.xml:slot_0;=cmd cur_layout hint ha_show_ele;"
         "=cmd cur_layout hint ha_show_ele;=cmd cur_layout hint ha_show_ele;=cmd cur_layout submit",
         "art_complete_dlg"},
        {"art_share", "Artifacts", "artifacts/art_complete_dlg.xml:share_facebook", "share_box"},
    };
}

std::string shownBox(const std::string& dump)
{
    for (const std::string& line : lines(dump))
        if (line.rfind("dialogs ", 0) == 0)
            return dumpField(line, "current");
    return "";
}

// One program start of the box walk: its rows, the documents' settings and
// what more the program's environment holds.
struct BoxWalk {
    std::vector<BoxRow> rows;
    std::string config;
    std::string env;
};

BoxWalk menuBoxWalk(TempDir& dir)
{
    // The bank buys from the local test store, whose payments go through at once.
    dir.write("D/host/test_store.txt", "* approve\n");
    return {boxRows(),
            "showed_intro 1\nsocial_net_daily_bonus_requirement none\nauto_offers_enabled 0\n"
            "auto_action_enable 0\nfirst_visit_shop 1\nfacebook_login_enable 0\n"
            "social_net_messagebox_game_progress_next_show 1000000\n"
            "config_should_suggest_rate_and_review 1\nconfig_when_suggest_rate_and_review {5}\n"
            "mana_for_open_episode 999\nprice_unlock_game_quest_1 900\n",
            "ZEMBLE_ORIN_STORE= ZEMBLE_ORIN_STORE_URL="};
}

// The cloud boxes: the player signs in from the cloud box (against the
// services stub), finds no copy in the cloud, stores one, then, with one
// discovery more, compares the two and is asked before the cloud's copy
// replaces the device's.
BoxWalk cloudBoxWalk(const CloudServicesStub& services)
{
    services.answerTheUserId(4);
    const std::string cloud = "message_box/message_box_cloud_sync_";
    const std::string answer = "=wait until cloud 120";
    return {{{"cloud_sign_in", "MainMenu", "=dismiss;=cmd - layout MainMenu none;main_menu.xml:cloud",
              "cloud_save_dialog"},
             // Signing in brings its reward first.
             {"cloud_login_reward", "MainMenu", cloud + "no_facebook.xml:facebook_button;=wait until social 120",
              "shop_bonus_box"},
             {"cloud_first", "MainMenu", "message_box/message_box_shop_bonus.xml:middle;" + answer,
              "cloud_save_dialog"},
             {"cloud_stored", "MainMenu", cloud + "no_server.xml:upload_button;" + answer, "message_box"},
             {"cloud_compare", "MainMenu", "=dismiss;=react main_game_1 Earth Fire;main_menu.xml:cloud;" + answer,
              "cloud_save_dialog"},
             {"cloud_replace_ask", "MainMenu", cloud + "server.xml:download_button", "message_box"}},
            "showed_intro 1\nsocial_net_daily_bonus_requirement none\nauto_offers_enabled 0\n"
            "auto_action_enable 0\nfirst_visit_shop 1\nsocial_net_messagebox_game_progress_next_show 1000000\n" +
                CloudServicesStub::cloudSettings(),
            services.env()};
}

void walkBoxes(const std::string& profile, const std::string& env, const std::string& name, TempDir& dir,
               const BoxWalk& walk)
{
    const std::string aspect = profile == "tablet" ? "1024x768" : "320x568";
    const std::string documents = dir.file("D");
    dir.write("D/config.txt", walk.config);
    const std::vector<BoxRow>& rows = walk.rows;
    // ZEMBLE_BOX_SHOTS=FOLDER keeps a screenshot of each row there, to look at.
    const char* shotsFolder = std::getenv("ZEMBLE_BOX_SHOTS");
    const std::string shots = shotsFolder != nullptr ? shotsFolder : "";
    std::string script = "wait " + std::to_string(kSettle) + "\n";
    for (size_t i = 0; i < rows.size(); ++i) {
        script += stepLines(aspect, rows[i].reach) + "dump " + dir.file("box_" + std::to_string(i) + ".txt") + "\n";
        if (!shots.empty())
            script += "screenshot " + shots + "/" + profile + (env.empty() ? "_en_" : "_ru_") + rows[i].name + ".png\n";
    }
    dir.write("s.txt", script + "quit\n");
    const auto start = std::chrono::steady_clock::now();
    ProgramRun run = runProgram(dir, "--headless --profile " + profile + " --fixed-step 20 --clock-start 1700000000 "
                                     "--documents " + documents + " --script " + dir.file("s.txt"),
                                walk.env + " " + env);
    const auto seconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count() / 1000.0;
    std::printf("%s box walk %s%s: %zu rows in %.1f s\n", name.c_str(), profile.c_str(),
                env.empty() ? "" : " (Russian)", rows.size(), seconds);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
    const std::set<std::string> keys = localisationKeys(env.empty() ? "EN" : "RU");
    const std::string language = env.empty() ? "" : " (Russian)";
    for (size_t i = 0; i < rows.size(); ++i) {
        const BoxRow& row = rows[i];
        const std::string where = profile + language + " " + row.name;
        const std::string dump = TempDir::read(dir.file("box_" + std::to_string(i) + ".txt"));
        ASSERT_FALSE(dump.empty()) << where << ": no dump";
        EXPECT_EQ(currentOf(dump), row.screen) << where << ": not on its screen after " << row.reach;
        EXPECT_EQ(shownBox(dump), row.box) << where << ": not its box after " << row.reach;
        for (const auto& [widget, what] : findings(dump, currentOf(dump), keys))
            if (!known(kKnown, profile, row.name, widget, what))
                ADD_FAILURE() << where << " " << widget << " " << what;
    }
}

// The runs of the box walk, in English and in Russian. Each cloud run has a
// services stub of its own, with no copy stored yet.
void walkBoxes(const std::string& profile)
{
    for (const std::string env : {"", "LC_ALL=ru_RU.UTF-8"}) {
        {
            TempDir dir;
            walkBoxes(profile, env, "menu", dir, menuBoxWalk(dir));
        }
        TempDir dir;
        const CloudServicesStub services(dir);
        ASSERT_TRUE(services.running());
        walkBoxes(profile, env, "cloud", dir, cloudBoxWalk(services));
    }
}

// ---- the tap walk
//
// After the walks, one more program start per table (the menus, the game
// side; the two run side by side) taps every widget that takes taps on each
// reached screen and pane (shown, enabled, at the centre of its part inside
// the screen), one at a time. Before each tap the walk returns to the screen
// the way it reached it: whatever stands over the screen is dismissed, and the
// way starts again from the main menu. Within kTapBound
// steps a tap must show an effect: another screen or pane, a box shown or
// closed, a device-service line, a widget's state (shown, enabled, checked,
// its button state, badge, page, text), a good's amount. What changes on a
// screen by itself (timers, banners) is learnt first and does not count. Each
// shown screen and each shown pane of a pane controller must draw a picture
// or a text inside the screen, and no tap unlocks a package for nothing.

// Steps after a tap within which its effect must show.
const int kTapBound = 30;
// Steps over which a screen is watched, untouched, for what changes by itself.
const int kAmbientSteps = 40;
// Steps each step of the way back to a screen gets to settle (the phone's play
// menu entries fly in for about as long).
const int kReturnSettle = 40;

// Taps the data means to do nothing, and defects the walk meets that are mended
// elsewhere: "PROFILE SCREEN WIDGET" as in kKnown, the reason, and the finding
// ("no effect" or "draws nothing").
const std::vector<KnownFinding> kTapWalkKnown = {
    {"* MainMenu MainMenu/gallery_box/gallery",
     "the carousel's centred planet is a picture with no button, so a tap on it presses nothing (a side planet "
     "glides to the centre, the arrows turn the row)",
     "no effect"},
    {"* Options Options/options_panes/general/fullscreen_off",
     "a headless run cannot switch the window mode; the option acts in a window", "no effect"},
    {"* Options Options/options_panes/general/inapps_off", "the in-app flag is shown, not switched: no click acts on it",
     "no effect"},
    {"tablet Options Options/options_panes/language/field/language_AUTO",
     "the system's language is the one chosen: choosing it again changes nothing", "no effect"},
    {"phone Language Language/field/AUTO", "the system's language is the one chosen: choosing it again changes nothing",
     "no effect"},
    {"* Encyclopedia Encyclopedia/element_info/header/group_placeholder/group",
     "the article's group picture is a picture; group pictures take taps in the game's group lists", "no effect"},
    {"* ReactionResult ReactionResult/*/Air",
     "the result's group picture is a picture; group pictures take taps in the game's group lists", "no effect"},
    {"* Universe Universe/*/but0",
     "the first of three link places, which a game with two links leaves empty (nothing is drawn there)",
     "no effect"},
    {"* PinCode PinCode/*/click", "an empty place of the code: it holds no digit to take back", "no effect"},
    {"* ZuzavErur ZuzavErur/swap", "the first game's help frame is up: the pieces wait until it is closed",
     "no effect"},
    {"* Planet Planet/ui/rot_*", "they turn the planet while held, by an angle the dump does not show",
     "no effect"},
    {"* Event20th Event20th/progress/pos_*", "the decades are buttons for their two looks (made or not) only",
     "no effect"},
    {"* Artifacts Artifacts/*/disabled", "the greyed face of submit and clear while the slots are not full",
     "no effect"},
    {"tablet Artifacts Artifacts/slots/*/click", "an empty slot: on the tablet the list's elements are tapped into "
     "the slots", "no effect"},
    {"* ArtifactsDesc ArtifactsDesc/slots/slot_4/click", "the fourth slot stays empty for a three-element artifact",
     "no effect"},
    {"tablet ArtifactsDesc ArtifactsDesc/back",
     "on the tablet the description shows inside the artifacts menu, whose right side its back resets; switched "
     "to on its own it has no menu to go back to",
     "no effect"},
    {"tablet Encyclopedia Encyclopedia/left/search_panel/index/*",
     "the list holds the few elements known at the start without scrolling: a letter has nowhere to take it",
     "no effect"},
    {"tablet Groups Groups/game/left/search_panel/index/*",
     "the list holds the few elements known at the start without scrolling: a letter has nowhere to take it",
     "no effect"},
    {"tablet Artifacts Artifacts/left/alphabet/index/*",
     "the list holds the few elements known at the start without scrolling: a letter has nowhere to take it",
     "no effect"},
    {"phone * */index/1", "the first letter's rows are on top already", "no effect"},
    {"phone AlphabetPortrait AlphabetPortrait/panel_box/panel/index/*",
     "the list holds the few elements known at the start without scrolling: a letter has nowhere to take it",
     "no effect"},
    {"tablet PlayMenu PlayMenu/button_main/item_MainGameMenu",
     "the item of the sub-screen on show: choosing it again changes nothing", "no effect"},
    {"* * *MainGameMenu/episodes/main_game_[234]",
     "a locked episode shows no play button: the episode before it opens it", "no effect"},
    {"* Options Options/options_panes/progress/reset_rows/*_1",
     "a package's row is its episode button, which shows the row only while the package is unlocked: the row's "
     "name is a text, its reset button takes the taps", "no effect"},
    {"* UniverseGame UniverseGame/*/bpl5", "a platform place the game leaves empty (nothing is drawn there)",
     "no effect"},
    {"* Artifacts Artifacts/bar_panes/empty", "the bar's pane \"empty\" is the bar showing nothing", "draws nothing"},
};

// One tap: the row of the screen table, the widget and where it is tapped.
struct Tap {
    size_t row = 0;
    std::string widget;
    Point at;
};

// The widgets to tap on each reached row; a widget shown on several rows of a
// screen (its panes) is tapped on the first.
std::vector<Tap> tapsOf(const std::vector<Screen>& screens, const std::vector<std::string>& reached)
{
    std::vector<Tap> taps;
    std::set<std::string> seen;
    for (size_t row = 0; row < screens.size() && row < reached.size(); ++row) {
        const std::string& name = screens[row].name;
        if (currentOf(reached[row]) != name)
            continue;
        const Design design = designOf(reached[row]);
        const Rect whole{0, 0, design.w, design.h};
        const std::vector<Item> items = readItems(reached[row], name);
        for (size_t i = 0; i < items.size(); ++i) {
            const Item& item = items[i];
            // A gallery's dot row only shows the page: its arrows take the taps.
            if (!item.shown || item.overlay || item.unplaced || item.over >= 0 || !takesTaps(item) ||
                item.cls == "GalleryControl" || dumpField(item.line, "enabled") == "0")
                continue;
            const Rect part = whole.meet(item.screen);
            if (part.area() <= 0)
                continue;
            const Point centre{part.x + part.w / 2, part.y + part.h / 2};
            // A holder of buttons (an episode button) hands the tap to the one
            // under it, which is tapped on its own.
            bool handsOn = false;
            for (size_t j = i + 1; j < item.end && !handsOn; ++j)
                handsOn = items[j].shown && items[j].over < 0 && takesTaps(items[j]) && inside(items[j].screen, centre);
            if (handsOn || !seen.insert(name + " " + item.path).second)
                continue;
            taps.push_back({row, item.path, centre});
        }
    }
    return taps;
}

// The widget that takes a tap at the point in a dump: the last shown one
// (the one drawn on top) whose frame holds it; "" for none.
std::string widgetAt(const std::string& dump, const std::string& screen, const Point& p)
{
    std::string found;
    for (const Item& item : readItems(dump, screen))
        if (item.shown && !item.overlay && !item.unplaced && item.over < 0 && takesTaps(item) &&
            item.cls != "GalleryControl" && inside(item.screen, p))
            found = item.path;
    return found;
}

// The rows on the way to a row, from the one reached from the main menu (or
// switched to first) down to the row itself.
std::vector<size_t> wayTo(const std::vector<Screen>& screens, size_t row)
{
    std::vector<size_t> way = {row};
    while (way.size() <= screens.size()) {
        const Screen& s = screens[way.front()];
        if (s.from.empty() || s.from == "MainMenu")
            break;
        size_t from = screens.size();
        for (size_t i = 0; i < screens.size() && from == screens.size(); ++i)
            if (screens[i].name == s.from && screens[i].from != screens[i].name)
                from = i;
        if (from == screens.size())
            break;
        way.insert(way.begin(), from);
    }
    return way;
}

// The script lines that return to a row: what stands over the screen goes,
// then the main menu, where a memory warning lets the screens nobody shows go
// (so the row's screen comes back as it first appears, not as the last tap
// left it), then the row's way. A box can come up as a screen is left
// (the wheel's prize): it is dismissed too. The game-side rows are switched
// to from the game ("Groups"), as their walk does.
std::string returnLines(const std::string& aspect, const std::vector<Screen>& screens, size_t row)
{
    std::string out = "dismiss\nwait 1\ncmd - layout MainMenu none\nwait 1\nmemory warning\nwait 2\ndismiss\nwait 1\n";
    const bool gameSide = screens.front().name == "Groups";
    if (gameSide && row != 0)
        out += stepLines(aspect, screens.front().reach, kReturnSettle);
    for (size_t step : wayTo(screens, row))
        out += stepLines(aspect, screens[step].reach, kReturnSettle);
    return out;
}

// What a dump shows that a tap may change, by key: the screen, the box, the
// host's views, each good's amount and each widget's state.
std::map<std::string, std::string> stateOf(const std::string& dump)
{
    std::map<std::string, std::string> state;
    const std::string screen = currentOf(dump);
    state["screen"] = screen;
    bool host = false;
    for (const std::string& line : lines(dump)) {
        if (!line.empty() && line[0] != ' ')
            host = line.rfind("host ", 0) == 0;
        if (line.rfind("dialogs ", 0) == 0)
            state["box"] = dumpField(line, "current") + " " + dumpField(line, "queued");
        else if (host)
            state["host"] += line + "\n";
        else if (line.rfind("  good ", 0) == 0)
            state["good " + line.substr(7, line.find(' ', 7) - 7)] = dumpField(line, "amount");
    }
    static const char* const kFields[] = {"enabled", "check",  "state", "shown", "pane",     "page",
                                          "sub",     "selected", "index", "drag",  "artifact", "element",
                                          "content", "piece",  "queue", "paused", "tutorial", "slots"};
    const std::vector<Item> items = readItems(dump, screen);
    size_t featuredEnd = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        // A featured banner steps through its timed show (idle, sliding in,
        // shown, pulsing ...) by itself, its picture with it; a tap on it
        // opens its link.
        if (item.cls == "FeaturedImage")
            featuredEnd = std::max(featuredEnd, item.end);
        if (i < featuredEnd)
            continue;
        // A reset control's mode is what it shows through other widgets
        // (the reset buttons), whose own state counts.
        if (item.over >= 0 || item.cls == "ResetControl" || item.cls == "ResetBtnAnimator")
            continue;
        std::string value = item.shown ? "shown" : "hidden";
        for (const char* field : kFields) {
            const std::string v = dumpField(item.line, field);
            if (!v.empty())
                value += std::string(" ") + field + "=" + v;
        }
        if (isLabel(item))
            value += " text=" + dumpText(item.line);
        std::string key = (item.overlay ? "overlay " : "widget ") + item.path;
        while (state.count(key) != 0)
            key += "+";
        state[key] = value;
    }
    return state;
}

// The first thing that differs between two states, leaving out what changes by
// itself; "" when nothing does.
std::string changed(const std::map<std::string, std::string>& before, const std::map<std::string, std::string>& after,
                    const std::set<std::string>& ambient)
{
    for (const auto& [key, value] : after) {
        if (ambient.count(key) != 0)
            continue;
        auto was = before.find(key);
        if (was == before.end())
            return key + " appears";
        if (was->second != value)
            return key + ": " + was->second + " -> " + value;
    }
    for (const auto& [key, value] : before)
        if (ambient.count(key) == 0 && after.count(key) == 0)
            return key + " goes";
    return "";
}

// The shown screen and each shown pane of its pane controllers that draw no
// picture and no text inside the screen (paths; the screen's name for itself).
std::vector<std::string> emptyPanes(const std::string& dump)
{
    std::vector<std::string> empty;
    const std::string screen = currentOf(dump);
    const Design design = designOf(dump);
    const Rect whole{0, 0, design.w, design.h};
    const std::vector<Item> items = readItems(dump, screen);
    // The landscape game's group list draws its group pictures itself.
    auto draws = [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k) {
            const Item& it = items[k];
            const bool drawn = drawsPicture(it) || (isLabel(it) && !dumpText(it.line).empty()) ||
                               it.cls == "GroupLandscapeWidgetGroups";
            if (it.shown && !it.overlay && drawn &&
                (it.unplaced || whole.meet(it.screen).area() > 0))
                return true;
        }
        return false;
    };
    if (!draws(0, items.size()))
        empty.push_back(screen);
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& controller = items[i];
        const std::string pane = dumpField(controller.line, "pane");
        if (!controller.shown || controller.overlay || pane.empty() || pane == "-" ||
            dumpField(controller.line, "busy") == "1")
            continue;
        for (size_t k = i + 1; k < controller.end; ++k)
            if (items[k].depth == controller.depth + 1 && items[k].name == pane && !draws(k, items[k].end))
                empty.push_back(items[k].path);
    }
    return empty;
}

// ---- what a tap's command names
//
// A button's clicks are read from its screen's layout file: the command, its
// handler ("" for the application's) and its parameters. The tap walk then
// wants the effect the command names: a switch to a screen reaches that
// screen, a box command brings up or takes down a box, a check button changes
// its check, any other command reaches its handler (its `command` trace line).
struct Click {
    std::string cmd;
    std::string handler;
    std::vector<std::string> params;
};

// The clicks of the widget at `path` ("SCREEN/A/B", its names from the
// screen down) below the layout's root element; none when the path leaves
// the file (a widget built from another file or by the screen's code).
std::vector<Click> clicksIn(const TiXmlElement* root, const std::string& path)
{
    std::vector<Click> clicks;
    const TiXmlElement* at = root;
    size_t start = path.find('/');
    while (at != nullptr && start != std::string::npos) {
        const size_t end = path.find('/', start + 1);
        const std::string name = path.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
        const TiXmlElement* next = nullptr;
        for (const TiXmlElement* e = at->FirstChildElement(); e != nullptr && next == nullptr; e = e->NextSiblingElement())
            if (e->Attribute("name") != nullptr && name == e->Attribute("name"))
                next = e;
        at = next;
        start = end;
    }
    if (at == nullptr)
        return clicks;
    for (const TiXmlElement* e = at->FirstChildElement("Click"); e != nullptr; e = e->NextSiblingElement("Click")) {
        Click click;
        click.cmd = e->Attribute("cmd") != nullptr ? e->Attribute("cmd") : "";
        click.handler = e->Attribute("handler") != nullptr ? e->Attribute("handler") : "";
        if (e->Attribute("param") != nullptr)
            click.params.push_back(e->Attribute("param"));
        clicks.push_back(click);
    }
    return clicks;
}

std::vector<Click> clicksOf(const std::string& aspect, const std::string& screen, const std::string& path)
{
    TiXmlDocument document;
    const std::string file = kBundle + "/aspect/" + aspect + "/" + layoutFileOf(aspect, screen);
    if (!document.LoadFile(file.c_str()) || document.RootElement() == nullptr)
        return {};
    return clicksIn(document.RootElement(), path);
}

// The line of the widget at `path` in a dump's screen, "" for none.
std::string lineAt(const std::string& dump, const std::string& screen, const std::string& path)
{
    for (const Item& item : readItems(dump, screen))
        if (!item.overlay && item.path == path)
            return item.line;
    return "";
}

// What is wrong with a tap's effect against what its clicks name, "" when it
// is the one named (or the widget names none): the dumps before and after the
// tap and the trace lines between its marks.
std::string judgeByCommand(const std::vector<Click>& clicks, const std::string& screen, const std::string& path,
                           const std::string& before, const std::string& after, const std::vector<std::string>& trace)
{
    auto traced = [&](const std::string& prefix) {
        return std::any_of(trace.begin(), trace.end(),
                           [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    };
    const std::string check = dumpField(lineAt(before, screen, path), "check");
    if (clicks.empty()) {
        if (!check.empty() && dumpField(lineAt(after, screen, path), "check") == check &&
            currentOf(after) == screen)
            return "a check button whose check stays " + check;
        return "";
    }
    std::string missed;
    bool reached = false;
    for (const Click& click : clicks) {
        const std::string target = click.params.empty() ? "" : click.params.front();
        const bool app = click.handler.empty() || click.handler == "-";
        if (app && click.cmd == "layout") {
            // A switch: to the screen it names, or back to another screen.
            const bool there = target == "back" ? currentOf(after) != screen || traced("layout ")
                                                : currentOf(after) == target || traced("layout " + target);
            if (!there)
                return "its command names the screen " + target + ", which the tap does not reach (now " +
                       currentOf(after) + ")";
            reached = true;
            continue;
        }
        if (click.cmd.find("msg_box") != std::string::npos) {
            if (stateOf(before)["box"] == stateOf(after)["box"])
                missed = "its command " + click.cmd + " opens a box, but none came up";
            else
                reached = true;
            continue;
        }
        if (traced("command " + (app ? std::string("-") : click.handler) + " " + click.cmd))
            reached = true;
        else if (missed.empty())
            missed = "its command " + click.cmd + " to " + (app ? std::string("the application") : click.handler) +
                     " was not sent";
    }
    return reached ? "" : missed;
}

// The trace lines between two marks.
std::vector<std::string> traceBetween(const std::vector<std::string>& trace, const std::string& from,
                                      const std::string& to)
{
    auto start = std::find(trace.begin(), trace.end(), from);
    auto end = std::find(start, trace.end(), to);
    return start == trace.end() ? std::vector<std::string>() : std::vector<std::string>(start, end);
}

// One tap walk: its script, and once run the program's outcome.
struct TapWalk {
    std::string profile;
    std::vector<Screen> screens;
    std::vector<Tap> taps;
    TempDir dir;
    // Per row, the dumps over which it is watched untouched; per tap, the
    // dumps before and after it.
    std::map<size_t, std::pair<std::string, std::string>> ambientDumps;
    std::vector<std::pair<std::string, std::string>> tapDumps;
    ProgramRun run;
    double seconds = 0;
};

// The walk over the rows the screen check reached (`reached`, a dump per row).
std::unique_ptr<TapWalk> prepareTapWalk(const std::string& profile, const std::vector<Screen>& screens,
                                        const std::vector<std::string>& reached)
{
    auto walk = std::make_unique<TapWalk>();
    walk->profile = profile;
    walk->screens = screens;
    if (reached.size() == screens.size())
        walk->taps = tapsOf(screens, reached);
    const std::string aspect = aspectOf(profile);
    walk->dir.write("D/config.txt", "showed_intro 1\n");
    quietBonuses(walk->dir.file("D"));
    std::string script = "wait " + std::to_string(kSettle) + "\n";
    // The menus are walked by a new player: the quest is locked, and its
    // faces must offer it (checkTapWalk).
    for (size_t t = 0; t < walk->taps.size(); ++t) {
        const Tap& tap = walk->taps[t];
        const std::string base = walk->dir.file(std::to_string(t));
        if (walk->ambientDumps.count(tap.row) == 0) {
            const std::string a = base + "_r0.txt", b = base + "_r1.txt";
            script += returnLines(aspect, screens, tap.row) + "dump " + a + "\nwait " + std::to_string(kAmbientSteps) +
                      "\ndump " + b + "\n";
            walk->ambientDumps[tap.row] = {a, b};
        }
        walk->tapDumps.emplace_back(base + "_before.txt", base + "_after.txt");
        // The mark events bound the tap's part of the trace; the finger rests
        // a few steps, as a player's does.
        script += "# " + tap.widget + "\n" + returnLines(aspect, screens, tap.row) + "dump " +
                  walk->tapDumps.back().first + "\nevent screen_check_tap " + std::to_string(t) + "\ndown " +
                  at(tap.at) + "\nwait 3\nup " + at(tap.at) + "\nwait " + std::to_string(kTapBound) +
                  "\nevent screen_check_tapped " + std::to_string(t) + "\ndump " + walk->tapDumps.back().second + "\n";
    }
    walk->dir.write("s.txt", script + "quit\n");
    return walk;
}

void runTapWalk(TapWalk& walk)
{
    const auto start = std::chrono::steady_clock::now();
    walk.run = runProgram(walk.dir, "--headless --profile " + walk.profile + " --fixed-step 20 --documents " +
                                        walk.dir.file("D") + " --script " + walk.dir.file("s.txt") + " --trace " +
                                        walk.dir.file("t.txt"));
    walk.seconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count() / 1000.0;
}

// Each tap's effect, and every screen's and pane's pictures.
void checkTapWalk(const TapWalk& walk)
{
    const std::string& profile = walk.profile;
    std::printf("tap walk %s%s: %zu taps in %.1f s\n", profile.c_str(),
                walk.screens.front().name == "Groups" ? " (game side)" : "", walk.taps.size(), walk.seconds);
    ASSERT_EQ(walk.run.code, 0) << walk.run.err;
    EXPECT_EQ(walk.run.err.find("Sanitizer"), std::string::npos) << walk.run.err;
    const std::vector<std::string> trace = lines(TempDir::read(walk.dir.file("t.txt")));

    std::set<std::string> reported;
    auto checkDrawn = [&](const std::string& dump) {
        const std::string screen = currentOf(dump);
        for (const std::string& pane : emptyPanes(dump)) {
            if (!known(kTapWalkKnown, profile, screen, pane, "draws nothing") &&
                reported.insert(screen + " " + pane).second)
                ADD_FAILURE() << profile << " " << screen << " " << pane << ": draws nothing inside the screen";
        }
    };
    // The packages the game ships locked.
    std::vector<std::string> locked;
    TiXmlDocument game;
    if (game.LoadFile((kBundle + "/data/zemble_orin.xml").c_str()) && game.RootElement() != nullptr)
        for (const TiXmlElement* e = game.RootElement()->FirstChildElement("Package"); e != nullptr;
             e = e->NextSiblingElement("Package"))
            if (e->Attribute("name") != nullptr && (e->Attribute("unlocked") == nullptr ||
                                                    std::string(e->Attribute("unlocked")) != "1"))
                locked.push_back(e->Attribute("name"));
    EXPECT_FALSE(locked.empty());
    std::map<size_t, std::set<std::string>> ambient;
    for (const auto& [row, files] : walk.ambientDumps) {
        const std::string first = TempDir::read(files.first);
        checkDrawn(first);
        const auto a = stateOf(first);
        const auto b = stateOf(TempDir::read(files.second));
        for (const auto& [key, value] : b) {
            auto was = a.find(key);
            if (was == a.end() || was->second != value)
                ambient[row].insert(key);
        }
    }
    for (size_t t = 0; t < walk.taps.size(); ++t) {
        const Tap& tap = walk.taps[t];
        const Screen& s = walk.screens[tap.row];
        const std::string where = profile + " " + s.name + (s.sub.empty() ? "" : "/" + s.sub);
        const std::string before = TempDir::read(walk.tapDumps[t].first);
        const std::string after = TempDir::read(walk.tapDumps[t].second);
        if (currentOf(before) != s.name) {
            ADD_FAILURE() << where << " " << tap.widget << ": the walk did not return to the screen before its tap";
            continue;
        }
        // The widget under the finger now (an episode button can show another
        // face than on the reached screen).
        std::string widget = widgetAt(before, s.name, tap.at);
        if (widget.empty())
            widget = tap.widget;
        checkDrawn(after);
        std::string effect;
        const std::vector<std::string> between = traceBetween(
            trace, "event screen_check_tap " + std::to_string(t), "event screen_check_tapped " + std::to_string(t));
        for (const std::string& line : between)
            if (effect.empty() && (line.rfind("layout ", 0) == 0 || line.rfind("device ", 0) == 0))
                effect = line;
        auto traced = [&](const std::string& prefix) {
            return std::any_of(between.begin(), between.end(),
                               [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
        };
        // No tap unlocks a package the game ships locked without taking its
        // price (the walker buys nothing).
        for (const std::string& package : locked)
            if (traced("event e_game_unlocked " + package) && !traced("event mana_subtracted "))
                ADD_FAILURE() << where << " " << widget << ": unlocks " << package << " without taking its price";
        // A locked package's face offers the package: the offer box with its price.
        if (widget.size() > 7 && widget.compare(widget.size() - 7, 7, "/locked") == 0) {
            const bool asked = traced("event quest_unlock ");
            const std::string box = widgetLine(after, "message_box");
            if (!asked || box.empty() || dumpText(childWidgetLine(after, "message_box", "price")).empty())
                ADD_FAILURE() << where << " " << widget << ": a locked package's face must offer the package";
        }
        if (effect.empty())
            effect = changed(stateOf(before), stateOf(after), ambient[tap.row]);
        if (effect.empty()) {
            if (!known(kTapWalkKnown, profile, s.name, widget, "no effect"))
                ADD_FAILURE() << where << " " << widget << ": no effect within " << kTapBound
                              << " steps of its tap at " << at(tap.at);
            continue;
        }
        // The effect must be the one the button's command names.
        const std::string wrong = judgeByCommand(clicksOf(aspectOf(profile), s.name, widget), s.name, widget, before,
                                                 after, between);
        if (!wrong.empty() && !known(kTapWalkKnown, profile, s.name, widget, "wrong effect"))
            ADD_FAILURE() << where << " " << widget << ": " << wrong << " (seen: " << effect << ")";
    }
}

// The profile's tap walks, each over a table of rows and the dumps the screen
// check reached them with; the walks run side by side, each its own program.
void tapWalks(const std::string& profile,
              const std::vector<std::pair<std::vector<Screen>, std::vector<std::string>>>& tables)
{
    std::vector<std::unique_ptr<TapWalk>> walks;
    for (const auto& [screens, reached] : tables)
        walks.push_back(prepareTapWalk(profile, screens, reached));
    std::vector<std::thread> threads;
    for (auto& walk : walks)
        threads.emplace_back([&walk] { runTapWalk(*walk); });
    for (std::thread& thread : threads)
        thread.join();
    for (const auto& walk : walks)
        checkTapWalk(*walk);
}

// ---- what the check covers

// Screens of a profile's "layouts.xml" that no walk reaches, with the reason:
// "PROFILE SCREEN" ("*" for either profile).
struct NotWalked {
    std::string where;
    std::string why;
};

const std::vector<NotWalked> kNotWalked = {
    {"* Reaction", "it shows while a reaction's sources fly together and leaves by itself before it settles (at "
                   "once when no reaction waits); the play tests walk it"},
};

// The screen names the profile's "layouts.xml" declares.
std::set<std::string> declaredScreens(const std::string& aspect)
{
    std::set<std::string> names;
    TiXmlDocument document;
    const std::string path = kBundle + "/aspect/" + aspect + "/layouts.xml";
    if (!document.LoadFile(path.c_str()) || document.RootElement() == nullptr)
        return names;
    for (const TiXmlElement* e = document.RootElement()->FirstChildElement("Layout"); e != nullptr;
         e = e->NextSiblingElement("Layout"))
        if (e->Attribute("name") != nullptr)
            names.insert(e->Attribute("name"));
    return names;
}

// Every screen the profile declares is walked (as a screen or as a sub-screen
// shown in one) or listed in kNotWalked with its reason; every entry of that
// list names a declared screen that no walk reaches.
void checkCoverage(const std::string& profile, const std::vector<std::vector<Screen>>& walks)
{
    const std::string aspect = profile == "tablet" ? "1024x768" : "320x568";
    const std::set<std::string> declared = declaredScreens(aspect);
    ASSERT_FALSE(declared.empty()) << profile << ": no layouts.xml for " << aspect;
    // A sub-screen is a declared screen (the tablet's play menu shows them)
    // or a pane of its screen.
    std::set<std::string> walked;
    for (const std::vector<Screen>& walk : walks)
        for (const Screen& screen : walk) {
            EXPECT_NE(declared.count(screen.name), 0u) << profile << ": the walked screen " << screen.name
                                                       << " is not in " << aspect << "/layouts.xml";
            walked.insert(screen.name);
            walked.insert(screen.sub);
        }
    std::set<std::string> excused;
    for (const NotWalked& entry : kNotWalked) {
        const size_t space = entry.where.find(' ');
        const std::string who = entry.where.substr(0, space);
        const std::string name = entry.where.substr(space + 1);
        if (who != "*" && who != profile)
            continue;
        EXPECT_NE(declared.count(name), 0u) << profile << ": " << name << " is listed as not walked but "
                                            << aspect << "/layouts.xml does not declare it";
        EXPECT_EQ(walked.count(name), 0u) << profile << ": " << name << " is listed as not walked but is walked";
        excused.insert(name);
    }
    for (const std::string& name : declared)
        if (walked.count(name) == 0 && excused.count(name) == 0)
            ADD_FAILURE() << profile << ": the screen " << name << " of " << aspect
                          << "/layouts.xml is neither walked nor listed in kNotWalked with its reason";
}

// After a profile's walks: each known finding that applies to the profile
// matched at least one finding, else it is stale and is to go.
void checkKnownFindingsMatched(const std::string& profile, const std::vector<KnownFinding>& table)
{
    if (::testing::Test::HasFatalFailure())
        return;  // a walk did not run: its findings are not in
    for (size_t i = 0; i < table.size(); ++i) {
        const std::string& where = table[i].where;
        const std::string who = where.substr(0, where.find(' '));
        if ((who == "*" || who == profile) && knownMatches(table)[i] == 0)
            ADD_FAILURE() << profile << ": the known finding \"" << where << "\" (" << table[i].what
                          << ") matches nothing";
    }
}

} // namespace

TEST(ScreenCheck, EveryDeclaredScreenIsWalkedOrListedWithItsReason)
{
    checkCoverage("tablet", {tabletScreens(), gameSideScreens(true)});
    checkCoverage("phone", {phoneScreens(), gameSideScreens(false)});
}

// The tap walk's judge on a fixture screen: a tap is held to what its
// button's command names, not to any change it brings.
TEST(ScreenCheck, TheTapWalkJudgesATapByWhatItsCommandNames)
{
    TiXmlDocument layout;
    layout.Parse("<Layout name=\"Options\">"
                 "<Widget name=\"panel\"><Button name=\"credits\"><Click cmd=\"layout\" param=\"Credits\"/></Button></Widget>"
                 "<Button name=\"about\"><Click cmd=\"change\" param=\"about\" handler=\"options_panes\"/></Button>"
                 "<Button name=\"shop\"><Click cmd=\"msg_box_buy_inapp\" handler=\"msg_box_buy_inapp\"/></Button>"
                 "<CheckButton name=\"sound\"/>"
                 "</Layout>");
    ASSERT_NE(layout.RootElement(), nullptr);
    // A dump of the screen `current` with the box `box` and the sound check.
    auto dump = [](const std::string& current, const std::string& box, const std::string& check) {
        return "switcher state=0 current=" + current + " previous=- history=\ndialogs state=0 current=" + box +
               " queued=0\nscreen " + current + "\n  Layout name=\"" + current +
               "\" frame=0,0,100,100 visible=1 alpha=255\n    CheckButton name=\"sound\" frame=0,0,10,10 visible=1 "
               "alpha=255 check=" + check + "\n";
    };
    const std::string options = dump("Options", "-", "on");
    struct Case {
        const char* what;
        const char* widget;
        std::string after;
        std::vector<std::string> trace;
        std::string wrong; // a part of the failure, "" for none
    };
    const Case cases[] = {
        {"a switch to another screen than the one named", "Options/panel/credits", dump("Achievements", "-", "on"),
         {"layout Achievements"}, "names the screen Credits, which the tap does not reach"},
        {"the screen named", "Options/panel/credits", dump("Credits", "-", "on"), {"layout Credits"}, ""},
        {"the handler's command sent", "Options/about", options, {"command options_panes change about"}, ""},
        {"a change with no command sent", "Options/about", dump("Options", "-", "off"), {},
         "its command change to options_panes was not sent"},
        {"the box up", "Options/shop", dump("Options", "msg_box_buy_inapp", "on"),
         {"command msg_box_buy_inapp msg_box_buy_inapp"}, ""},
        {"no box", "Options/shop", options, {"command msg_box_buy_inapp msg_box_buy_inapp"}, "opens a box"},
        {"a check turned", "Options/sound", dump("Options", "-", "off"), {}, ""},
        {"a check left as it was", "Options/sound", options, {"sfx"}, "check stays on"},
    };
    for (const Case& c : cases) {
        const std::string wrong = judgeByCommand(clicksIn(layout.RootElement(), c.widget), "Options", c.widget,
                                                 options, c.after, c.trace);
        if (c.wrong.empty())
            EXPECT_EQ(wrong, "") << c.what;
        else
            EXPECT_NE(wrong.find(c.wrong), std::string::npos) << c.what << ": " << wrong;
    }
}

TEST(ScreenCheck, Tablet)
{
    const std::vector<std::string> menus = walkAndCheck("tablet", tabletScreens(), "");
    walkAndCheck("tablet", russianScreens(true), "LC_ALL=ru_RU.UTF-8");
    walkBoxes("tablet");
    const std::vector<std::string> gameSide = walkAndCheck("tablet", gameSideScreens(true), "");
    checkKnownFindingsMatched("tablet", kKnown);
    tapWalks("tablet", {{tabletScreens(), menus}, {gameSideScreens(true), gameSide}});
    checkKnownFindingsMatched("tablet", kTapWalkKnown);
}

TEST(ScreenCheck, Phone)
{
    const std::vector<std::string> menus = walkAndCheck("phone", phoneScreens(), "");
    walkAndCheck("phone", russianScreens(false), "LC_ALL=ru_RU.UTF-8");
    walkBoxes("phone");
    const std::vector<std::string> gameSide = walkAndCheck("phone", gameSideScreens(false), "");
    checkKnownFindingsMatched("phone", kKnown);
    tapWalks("phone", {{phoneScreens(), menus}, {gameSideScreens(false), gameSide}});
    checkKnownFindingsMatched("phone", kTapWalkKnown);
}

