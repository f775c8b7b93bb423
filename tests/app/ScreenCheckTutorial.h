#pragma once

// The screen check's tutorial walk: every step of the first game's tutorial,
// brought about as a player brings it about (taps on the groups, the
// elements and the buttons the steps point at, reactions that fail), each
// dumped and checked as the screens are, and each arrow held to what the step
// names: shown with its text, its plate and picture on the screen through
// the arrow's swing, the text's ink on the plate, its tip on the target, and
// the target's centre left free to take the tap the arrow asks for.
#include "ScreenCheck.h"

#include <string>
#include <vector>

namespace screen_check {

// What a walk dump shows of the arrows; one text per finding ("ARROW: what").
// `arrow` and `key` name the arrow the step shows ("" for none), `target` is
// the rectangle it points into (an empty one for no check); every shown arrow
// is checked for the screen and its plate.
std::vector<std::pair<std::string, std::string>> arrowFindings(const std::string& dump, const std::string& arrow,
                                                               const std::string& key, const Rect& target);

// The place a step points at in a dump: "icon:GROUP" (the portrait groups'
// icon), "element:NAME#N" (the N-th picture of that element in the open
// panes),
// "header:first|second" (an open portrait pane's group picture),
// "east:PLACE" (the right quarter of that place),
// "half:first|second" (the half of the portrait field that pane fills),
// "CLASS:NAME#N" (the N-th shown widget of that class and name, left side
// first) or "path:A/B#N" (the N-th shown widget whose path ends with A/B).
// An empty rectangle when it is not in the dump.
Rect placeIn(const std::string& dump, const std::string& place);

// The tutorial walk on the profile (with `env`, "" for the sample's own
// language): its taps found in the dumps of the rows before them, each program
// start walking one stage further; the rows of the last start checked.
void walkTutorial(const std::string& profile, const std::string& env);

} // namespace screen_check
