#pragma once

// The screen check's box walk: the message boxes and dialogs a player meets,
// each opened in the states a player sees, and checked as the screens are.
#include <string>

namespace screen_check {

// The box walk's runs on the profile (with `env`, "" for the sample's own
// language): the menus' boxes, then the cloud boxes; then the known findings
// of the rows' screens are held to them.
void walkBoxes(const std::string& profile, const std::string& env);

// The box walk's run of rewards and invitations (the chest, an achievement,
// the puzzle's win, a reaction's share box, the connect invitations) on the
// profile, in a program start of its own.
void walkRewardBoxes(const std::string& profile, const std::string& env);

// The box walk's run of the game's own boxes (a mini-game's next level and
// end, the planet's mission and its completion) on the profile, in a program
// start of its own.
void walkGameBoxes(const std::string& profile, const std::string& env);

// Every layout under the profile's "message_box/" is opened by a row of a box
// walk or listed with its reason; a listed one is opened by none.
void checkBoxCoverage(const std::string& profile);

} // namespace screen_check
