#pragma once

// The screen check's walk of the late game: the screens of a player whose
// game the automatic player has played to its end, where every element is
// found and the longest names show.
#include "ScreenCheck.h"

#include <string>

namespace screen_check {

// Plays the sample to its end on the profile, then walks, in one program
// start (with `env`, "" for the sample's own language), the game's groups
// screen with each group's pane opened, the encyclopedia as it opens and with
// the tile of its widest name chosen; checks every row as the screen walks do.
void walkLateGame(const std::string& profile, const std::string& env);

} // namespace screen_check
