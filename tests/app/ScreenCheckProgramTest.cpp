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
//   5. no picture a shown widget names is missing.
// One program start per profile walks the whole table; a second one walks the
// main menu, the options and the encyclopedia in Russian (the longest words).
#include "ProgramSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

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
        {"PinCode", "", "MainMenu", "=cmd - layout PinCode", "", "no sample menu opens the parental code"},
        {"Lootsie", "", "MainMenu", "=cmd - layout Lootsie", "", "no sample menu opens the rewards service"},
        {"Groups", "", "MainMenu", "=cmd - layout Groups", "", kGameSide},
        {"Shop", "", "Groups", "groups.xml:shop", "", kShopFirstVisit},
    };
}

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
    for (const std::string& name : names)
        screens.push_back({name, "", "", "=cmd - layout " + name, "", kGameSide});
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
// "*" matches any, a trailing "*" any rest), the reason, and what is found (a
// pattern, "" for anything).
struct KnownFinding {
    std::string where;
    std::string why;
    std::string what;
};

const std::vector<KnownFinding> kKnown = {
    {"* Credits Credits/stage/*", "the credits show flies element pictures into each other as they combine"},
    {"* * *",
     "element names are set in the \"element\" font in a 44-unit line below the tile and longer names "
     "(Present, Pressure, Lightning, Electricity, ...) break inside the word; they need hyphenation points or a "
     "caption that shrinks its font",
     "caption of .* is broken inside a word"},
    {"phone AlphabetPortrait AlphabetPortrait/panel_box/panel/search/*",
     "the list's content ends at the last row's tile, so the last row's name hangs below the list's frame, where "
     "the back button starts; the list has to count the names in its height",
     "caption of .* is covered by AlphabetPortrait/back"},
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
        item.path = item.name;
        if (!stack.empty()) {
            const Item& parent = items[stack.back()];
            item.screen.x += parent.screen.x;
            item.screen.y += parent.screen.y;
            item.shown = item.shown && parent.shown;
            const bool scrolls = !dumpField(parent.line, "content").empty();
            item.moved = parent.moved || scrolls || parent.cls.find("Gallery") != std::string::npos;
            item.unplaced = parent.unplaced || parent.cls.find("Gallery") != std::string::npos;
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

// Checks 2 to 5 on one dump; one text per finding ("WIDGET: what").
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
                if (!drawnOver(items, i, j) || !canCover(item, above))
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
        // 4. Texts stay in sight: no picture drawn over them.
        Rect textArea = item.screen;
        if (!box.empty()) {
            const Rect b = parseRect(box);
            textArea = Rect{item.screen.x + b.x, item.screen.y + b.y, b.w, b.h};
        }
        const bool counter = isCounter(items, i);
        for (size_t j = i + 1; j < items.size(); ++j) {
            const Item& above = items[j];
            if (!drawnOver(items, i, j) || !canCover(item, above))
                continue;
            const float covered = textArea.meet(above.screen).area();
            if (covered > 4.0f)
                add(item, (counter ? "counter \"" : "text \"") + text + "\" is covered by " + above.path);
        }
    }
    return found;
}

bool known(const std::string& profile, const std::string& screen, const std::string& widget,
           const std::string& what)
{
    for (const KnownFinding& k : kKnown) {
        if (!k.what.empty() && !std::regex_match(what, std::regex(k.what)))
            continue;
        char p[64] = {}, s[64] = {}, w[256] = {};
        if (std::sscanf(k.where.c_str(), "%63s %63s %255s", p, s, w) != 3)
            continue;
        auto fits = [](const std::string& pattern, const std::string& value) {
            return pattern == "*" || pattern == value ||
                   (pattern.back() == '*' && value.rfind(pattern.substr(0, pattern.size() - 1), 0) == 0);
        };
        if (fits(p, profile) && fits(s, screen) && fits(w, widget))
            return true;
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

std::string stepLines(const std::string& aspect, const std::string& reach)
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
        out += "wait " + std::to_string(kSettle) + "\n";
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
        if (!known(profile, s.name, widget, what))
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
// in one program start and checks every row.
void walkAndCheck(const std::string& profile, const std::vector<Screen>& screens, const std::string& env)
{
    TempDir dir;
    const std::string aspect = profile == "tablet" ? "1024x768" : "320x568";
    const std::string documents = dir.file("D");
    std::filesystem::create_directories(documents);
    // The introduction seen (Play opens the play menu); no offer or invitation
    // pops up by itself over the walk.
    dir.write("D/config.txt", "showed_intro 1\nauto_offers_enabled 0\nauto_action_enable 0\n"
                              "social_net_messagebox_game_progress_next_show 1000000\n"
                              "config_should_suggest_rate_and_review 0\n");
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
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
    const std::set<std::string> keys = localisationKeys(env.empty() ? "EN" : "RU");
    for (size_t i = 0; i < screens.size(); ++i)
        checkRow(profile, screens[i], walk.dumps[i], keys);
}

} // namespace

TEST(ScreenCheck, Tablet)
{
    walkAndCheck("tablet", tabletScreens(), "");
    walkAndCheck("tablet", russianScreens(true), "LC_ALL=ru_RU.UTF-8");
    walkAndCheck("tablet", gameSideScreens(true), "");
}

TEST(ScreenCheck, Phone)
{
    walkAndCheck("phone", phoneScreens(), "");
    walkAndCheck("phone", russianScreens(false), "LC_ALL=ru_RU.UTF-8");
    walkAndCheck("phone", gameSideScreens(false), "");
}
