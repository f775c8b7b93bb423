#include "ScreenCheckWalk.h"

#include "ScreenCheck.h"
#include "support/XvfbServer.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <utility>

namespace screen_check {

// Screens no sample menu leads to are switched to by the script's `layout`;
// the game-side screens (the game, its side screens, the mini-games, the
// puzzles, the planet) are the game's and are reached the same way. Their
// back leads into the game, so only the screen checks apply to them.
const char* const kGameSide = "a game-side screen: entered from the game, its back leads into the game";

// The shop's first visit brings up its reward box (checked with the shop),
// which the back key closes first.
const char* const kShopFirstVisit = "its first visit's reward box takes the back key";

// The rows both profiles reach the same way, around each profile's own: how
// its options show the language, where the encyclopedia's list shows its
// first tile, and its play menu.
std::vector<Screen> menuScreens(const Screen& language, const Point& firstTile, const std::vector<Screen>& play)
{
    std::vector<Screen> screens = {
        {"MainMenu", "", "", "", "", "the back key on the main menu asks to leave the game"},
        {"Options", "", "MainMenu", "main_menu.xml:options", "back", ""},
        {"Options", "about", "Options", "options.xml:tab_about", "", "a pane of the same screen"},
        {"Options", "progress", "Options", "options.xml:tab_progress", "", "a pane of the same screen"},
        language,
        {"Credits", "", "MainMenu", "main_menu.xml:credits", "back", ""},
        {"Encyclopedia", "", "MainMenu", "main_menu.xml:encyclopedia", "back", ""},
        // A tile of the list chosen: its frame is drawn over it.
        {"Encyclopedia", "", "Encyclopedia", "=tap " + at(firstTile), "", "a tile chosen on the same screen",
         "selected=1"},
        {"Achievements", "", "MainMenu", "main_menu.xml:achievements", "back", ""},
        {"Fortune", "", "MainMenu", "main_menu.xml:fortune", "back", ""},
        {"ShopMoney", "", "MainMenu", "main_menu.xml:bank", "back", ""},
        {"Universe", "", "MainMenu", "main_menu.xml:universe_open", "back", ""},
    };
    screens.insert(screens.end(), play.begin(), play.end());
    const std::vector<Screen> rest = {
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
    screens.insert(screens.end(), rest.begin(), rest.end());
    return screens;
}

std::vector<Screen> tabletScreens()
{
    const char* const sub = "a sub-screen of the play menu, whose back is checked with it";
    return menuScreens({"Options", "language", "Options", "options.xml:tab_language", "", "a pane of the same screen"},
                       Point{40, 142},
                       {{"PlayMenu", "MainGameMenu", "MainMenu", "main_menu.xml:play", "back", ""},
                        {"PlayMenu", "QuestsMenu", "PlayMenu", "play_menu.xml:item_QuestsMenu", "", sub},
                        {"PlayMenu", "PuzzlesMenu", "PlayMenu", "play_menu.xml:item_PuzzlesMenu", "", sub},
                        {"PlayMenu", "MiniGamesMenu", "PlayMenu", "play_menu.xml:item_MiniGamesMenu", "", sub}});
}

std::vector<Screen> phoneScreens()
{
    return menuScreens({"Language", "", "Options", "options.xml:tab_general;options.xml:language", "back", ""},
                       Point{32, 106},
                       {{"PlayMenu", "", "MainMenu", "main_menu.xml:play", "back", ""},
                        {"MainGameMenu", "", "PlayMenu", "play_menu.xml:main_game", "back", ""},
                        {"QuestsMenu", "", "PlayMenu", "play_menu.xml:quests", "back", ""},
                        {"PuzzlesMenu", "", "PlayMenu", "play_menu.xml:puzzles", "back", ""},
                        {"MiniGamesMenu", "", "PlayMenu", "play_menu.xml:minigames", "back", ""}});
}

// What the game hands a game-side screen before it switches to it, where the
// screen shows nothing without it: a reaction's result (Lava, made again: its
// quote is one of the sample's widest lines),
// the artifact the artifacts menu chose, the game the showcase's banner chose.
const std::map<std::string, std::string> kHandedOver = {
    {"ReactionResult",
     R"(=cmd - add_message REACTION_RESULT "{\"game\":\"main_game_1\",\"results\":[{\"name\":\"Lava\",\"new\":false}]}")"},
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
        // Then, back from the game, the result of a new discovery, with its
        // "new" mark.
        if (name == "ReactionResult")
            screens.push_back({name, "", "",
                               R"(=cmd - layout Groups;=cmd - add_message REACTION_RESULT "{\"game\":\"main_game_1\",\"results\":)"
                               R"([{\"name\":\"Lava\",\"new\":true}]}";=cmd - layout ReactionResult)",
                               "", kGameSide, "new_element:visible=1"});
    }
    return screens;
}

std::vector<Screen> windowScreens(bool tablet)
{
    std::vector<Screen> screens;
    for (const Screen& s : tablet ? tabletScreens() : phoneScreens())
        if (s.sub.empty() && (s.name == "MainMenu" || s.name == "ShopMoney" || s.name == "Groups"))
            screens.push_back(s);
    return screens;
}

// The Russian pass: the screens with the longest words.
std::vector<Screen> backWalkedInEnglish(const std::vector<Screen>& screens)
{
    std::vector<Screen> kept = screens;
    for (Screen& s : kept)
        if (s.why.empty())
            s.why = "back is walked in English";
    return kept;
}

Shown shownOf(const std::vector<Screen>& screens, const std::vector<std::string>& reached)
{
    Shown shown;
    for (size_t i = 0; i < screens.size() && i < reached.size(); ++i)
        addShown(shown, screens[i].name, reached[i], screens[i].name);
    return shown;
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

// The walk's script; with `shots` (a path and the start of a file name) a
// screenshot of each reached row too, named by the row's number and screen.
Walk makeWalk(const std::string& aspect, const std::vector<Screen>& screens, const TempDir& dir,
              const std::string& tag, const std::string& shots)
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
        if (!shots.empty())
            walk.script += "screenshot " + shots + (i < 10 ? "0" : "") + std::to_string(i) + "_" + s.name +
                           (s.sub.empty() ? "" : "_" + s.sub) + ".png\n";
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

// What a row's dumps show against what it wants, for the walk of `who`
// (whoOf); one failure per finding.
void checkRow(const std::string& who, const Screen& s, const Walk::Dumps& d, const std::set<std::string>& keys)
{
    const std::string where = who + " " + s.name + (s.sub.empty() ? "" : "/" + s.sub);
    const std::string reached = TempDir::read(d.reached);
    ASSERT_FALSE(reached.empty()) << where << ": no dump";
    EXPECT_EQ(currentOf(reached), s.name) << where << ": not reached by " << s.reach;
    if (!s.sub.empty()) {
        bool shown = false;
        for (const std::string& line : lines(reached))
            shown = shown || dumpField(line, "sub") == s.sub || dumpField(line, "pane") == s.sub;
        EXPECT_TRUE(shown) << where << ": " << s.sub << " not shown after " << s.reach;
    }
    if (!s.holds.empty()) {
        EXPECT_TRUE(dumpHolds(reached, s.holds)) << where << ": no widget shows " << s.holds << " after " << s.reach;
    }
    for (const auto& [widget, what] : findings(reached, s.name, keys)) {
        if (!known(kKnown, who, s.name, widget, what))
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

// How the walk's program runs: its options besides the profile, the
// documents and the script, and its environment; and how the walk is named in
// its line of figures.
struct ProgramMode {
    std::string options;
    std::string env;
    std::string named;
};

std::vector<std::string> walkAndCheckIn(const ProgramMode& mode, const std::string& profile,
                                        const std::vector<Screen>& screens, const std::string& env,
                                        const std::string& player)
{
    TempDir dir;
    const std::string aspect = profile == "tablet" ? "1024x768" : "320x568";
    const std::string documents = dir.file("D");
    std::filesystem::create_directories(documents);
    // A new player has seen the introduction (Play opens the play menu); no
    // offer or invitation pops up by itself over the walk. The log holds the
    // present of the first discoveries, not shown yet: the main menu's
    // notification shows it as the walk starts.
    if (!player.empty()) {
        std::filesystem::copy(player, documents, std::filesystem::copy_options::recursive);
    } else {
        dir.write("D/config.txt", "showed_intro 1\nauto_offers_enabled 0\nauto_action_enable 0\n"
                                  "social_net_messagebox_game_progress_next_show 1000000\n"
                                  "config_should_suggest_rate_and_review 1\n"
                                  "config_when_suggest_rate_and_review {5}\n");
        dir.write("D/notifications_save.xml",
                  "<Notifications>\n\t<NewInLogCount>1</NewInLogCount>\n\t<Notification3>\n"
                  "\t\t<Val1>PRESENT_HINTS_TITLE</Val1>\n\t\t<Val2>PRESENT_HINTS_NAME</Val2>\n"
                  "\t\t<Msg>PRESENT_HINTS</Msg>\n\t\t<Icon>/shop/icon_hint1.png</Icon>\n\t\t<Shown>0</Shown>\n"
                  "\t</Notification3>\n</Notifications>\n");
    }
    // ZEMBLE_SCREEN_SHOTS=FOLDER keeps a screenshot of each row there, to look at, under the name of the
    // walk's test: the walks of a profile and language reach some screens alike, and a walk some screen
    // more than once.
    const char* shots = std::getenv("ZEMBLE_SCREEN_SHOTS");
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string walkName = test != nullptr ? test->name() : profile + (env.empty() ? "_en" : "_ru");
    Walk walk =
        makeWalk(aspect, screens, dir, profile, shots != nullptr ? std::string(shots) + "/" + walkName + "_" : "");
    dir.write("s.txt", walk.script);
    const auto start = std::chrono::steady_clock::now();
    ProgramRun run = runProgram(dir, mode.options + " --profile " + profile + " --documents " + documents +
                                         " --script " + dir.file("s.txt"),
                                mode.env + " " + env);
    const auto seconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count() / 1000.0;
    std::printf("screen check %s%s%s%s: %zu screens in %.1f s\n", profile.c_str(), env.empty() ? "" : " (Russian)",
                screens.front().name == "Groups" ? " (game side)" : "", mode.named.c_str(), screens.size(), seconds);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
    if (run.code != 0)
        return {};
    const std::set<std::string> keys = localisationKeys(env.empty() ? "EN" : "RU");
    std::vector<std::string> reached;
    for (size_t i = 0; i < screens.size(); ++i) {
        checkRow(whoOf(profile, env), screens[i], walk.dumps[i], keys);
        reached.push_back(TempDir::read(walk.dumps[i].reached));
    }
    return reached;
}

std::vector<std::string> walkAndCheck(const std::string& profile, const std::vector<Screen>& screens,
                                      const std::string& env, const std::string& player)
{
    // Headless, on a fixed step of 20 ms: the runs repeat exactly.
    return walkAndCheckIn({"--headless --fixed-step 20", "", ""}, profile, screens, env, player);
}

std::vector<std::string> walkAndCheckInWindow(const std::string& profile, const std::vector<Screen>& screens)
{
    XvfbServer xvfb;
    if (!xvfb.ok()) {
        ADD_FAILURE() << "no X server for the window walk: Xvfb did not start (tools/packages.txt installs xvfb)";
        return {};
    }
    // The sound stays off (SDL's dummy driver): the window is what is walked.
    // The seed keeps the random choices (the showcase's button) as a run's.
    return walkAndCheckIn({"--seed 1", "SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy DISPLAY=" + xvfb.display(),
                           " (X window)"},
                          profile, screens, "", "");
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

} // namespace screen_check
