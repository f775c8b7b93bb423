#pragma once

// The screen check's walk over a profile's screens, each reached as a player
// reaches it, dumped once it has settled and checked; and the check that the
// walks cover every screen a profile declares.
#include "ScreenCheck.h"

#include <string>
#include <vector>

namespace screen_check {

// One screen of the walk. `reach` are the steps from the screen `from`
// (stepLines).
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
    // A dump field ("KEY=VALUE") that a widget of the reached screen shows
    // ("WIDGET:KEY=VALUE": the widget of that name), "" for none: what the
    // row's last step brings about.
    std::string holds = "";
};

// The menus of each profile, reached from the main menu.
std::vector<Screen> tabletScreens();
std::vector<Screen> phoneScreens();

// The game-side screens, each switched to from the game.
std::vector<Screen> gameSideScreens(bool tablet);

// The rows for a walk in another language: the same screens, their back
// walked in English only.
std::vector<Screen> backWalkedInEnglish(const std::vector<Screen>& screens);

// What the rows' reached dumps show, under each row's screen.
Shown shownOf(const std::vector<Screen>& screens, const std::vector<std::string>& reached);

// Walks the screens on the profile (with `env`, "" for the sample's own
// language) in one program start and checks every row; the dump of each
// reached row. A new player's walk, or with `documents` the player of that
// documents folder (a copy of it).
std::vector<std::string> walkAndCheck(const std::string& profile, const std::vector<Screen>& screens,
                                      const std::string& env, const std::string& documents = "");

// The screens a player meets first, walked once more in a real X window: the
// main menu, the bank and the game screen (the profile's menu rows).
std::vector<Screen> windowScreens(bool tablet);

// Walks the screens as walkAndCheck does (in the sample's own language, a new
// player), with the program in a real X window instead: a private X server
// (Xvfb) started for the walk, the program run on its display without
// --headless and without a fixed step, on the real clock as a player's
// window runs; its rows are checked as the headless walks' are.
std::vector<std::string> walkAndCheckInWindow(const std::string& profile, const std::vector<Screen>& screens);

// Every screen the profile declares is walked (as a screen or as a sub-screen
// shown in one) or listed as not walked with its reason; every entry of that
// list names a declared screen that no walk reaches.
void checkCoverage(const std::string& profile, const std::vector<std::vector<Screen>>& walks);

} // namespace screen_check
