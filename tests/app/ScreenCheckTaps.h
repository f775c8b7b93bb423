#pragma once

// The screen check's tap walk: every widget that takes taps on each reached
// screen and pane, tapped one at a time, must show an effect, the one its
// button's command names; and every screen and pane draws something.
#include "ScreenCheckWalk.h"

#include <string>
#include <vector>

class TiXmlElement;

namespace screen_check {

// One click of a button, as its screen's layout file gives it: the command,
// its handler ("" for the application's) and its parameters.
struct Click {
    std::string cmd;
    std::string handler;
    std::vector<std::string> params;
};

// The clicks of the widget at `path` ("SCREEN/A/B", its names from the
// screen down) below the layout's root element; none when the path leaves
// the file (a widget built from another file or by the screen's code).
std::vector<Click> clicksIn(const TiXmlElement* root, const std::string& path);

// What is wrong with a tap's effect against what its clicks name, "" when it
// is the one named (or the widget names none): the dumps before and after the
// tap and the trace lines between its marks.
std::string judgeByCommand(const std::vector<Click>& clicks, const std::string& screen, const std::string& path,
                           const std::string& before, const std::string& after, const std::vector<std::string>& trace);

// The tap walk on the profile over the rows the screen walk reached
// (`reached`, a dump per row), in one program start; then the tap walk's
// known findings of the rows' screens are held to it.
void tapWalk(const std::string& profile, const std::vector<Screen>& screens, const std::vector<std::string>& reached);

} // namespace screen_check
