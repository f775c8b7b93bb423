#pragma once

#include <string>

// One step of the landscape field's queue: bring each flagged side to its
// group (an empty group means the groups list), then either try the reaction
// of the two elements or select them on their sides.
struct GroupLayoutOperation {
    bool showLeft = false;
    bool showRight = false;
    std::string leftGroup;
    std::string rightGroup;
    bool react = false;
    std::string leftElement;
    std::string rightElement;
};
