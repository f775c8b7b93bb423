#pragma once

// The screen check's box walk: the message boxes and dialogs a player meets,
// each opened in the states a player sees, and checked as the screens are.
#include <string>

namespace screen_check {

// The box walk's runs on the profile (with `env`, "" for the sample's own
// language): the menus' boxes, then the cloud boxes; then the known findings
// of the rows' screens are held to them.
void walkBoxes(const std::string& profile, const std::string& env);

} // namespace screen_check
