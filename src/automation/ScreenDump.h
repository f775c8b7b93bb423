#pragma once

#include <string>

class Application;

// The screen sections of the desktop program's "dump" (names "-" when empty):
//   switcher state=N current=NAME previous=NAME history=A,B requests=N preload=N transition=0|1
//   layouts landscape=0|1
//     NAME uses=N class=CLASS          (one line per loaded screen)
// and, from `dumpScreenSections`, one "screen NAME" section per drawn screen
// in drawing order, with the screen's widget lines one level in.
std::string dumpSwitcherSection(Application& application);
std::string dumpLayoutsSection(Application& application);
std::string dumpScreenSections(Application& application);

// The falling-element game's board on the current screen
// (`ZuzavErur::dumpBoard`), "" where it shows none.
std::string dumpBoardSection(Application& application);

// The host's items over the game (alert, web panel, movie), bottom first:
// "host items=N", then one indented line per item.
std::string dumpHostSection();
