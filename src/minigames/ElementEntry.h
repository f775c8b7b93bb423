#pragma once

#include <string>

class LogicElementInfo;

// One element of a mini-game's element table: the package element (not owned;
// it lives as long as its package) and whether the player found it here.
struct ElementEntry {
    const LogicElementInfo* info = nullptr;
    bool found = false;

    const std::string& name() const;
    bool isAdult() const;
};
