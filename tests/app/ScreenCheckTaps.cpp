#include "ScreenCheckTaps.h"

#include "ScreenCheck.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <utility>

namespace screen_check {

// ---- the tap walk
//
// After the screen walk in English, one more program start (for the menus, or
// for the game side) taps every widget that takes taps on each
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
    {"* MainMenu MainMenu/notification/clicker",
     "the log's entry on show (the present of the first discoveries) names no screen to open: it only tells",
     "no effect"},
    {"* Log Log/log/notification_item/clicker",
     "the same present in the log screen's list names no screen to open either", "no effect"},
    {"tablet Groups Groups/game/right/log_panel/reaction_log/notification_item/clicker",
     "the same present in the log pane's list names no screen to open either", "no effect"},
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
    {"* ReactionResult ReactionResult/*/Fire",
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
    {"* *Menu *MainGameMenu/episodes/main_game_[234]",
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
    // A line that starts with the words, whole.
    auto tracedWords = [&](const std::string& words) {
        return std::any_of(trace.begin(), trace.end(), [&](const std::string& line) {
            return line == words || line.rfind(words + " ", 0) == 0;
        });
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
        // The trace names a command a handler took, and one sent to a name no
        // handler holds.
        const std::string sent = (app ? std::string("-") : click.handler) + " " + click.cmd;
        const std::string to = app ? std::string("the application") : click.handler;
        if (tracedWords("command " + sent))
            reached = true;
        else if (missed.empty() && tracedWords("nohandler " + sent))
            missed = "no handler takes its command " + click.cmd + " to " + to;
        else if (missed.empty())
            missed = "its command " + click.cmd + " to " + to + " was not sent";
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
void tapWalk(const std::string& profile, const std::vector<Screen>& screens, const std::vector<std::string>& reached)
{
    std::unique_ptr<TapWalk> walk = prepareTapWalk(profile, screens, reached);
    runTapWalk(*walk);
    checkTapWalk(*walk);
    checkKnownFindingsMatched(profile, kTapWalkKnown, shownOf(screens, reached));
}

} // namespace screen_check
