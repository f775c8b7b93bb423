#pragma once

#include <string>

class LogicElementInfo;

namespace zo_directmatch {

// One element of the direct-match game's table: its name, the package element
// (not owned; null for a name the package does not define) and whether the
// player has opened it here.
struct MatchElement {
    std::string name;
    const LogicElementInfo* info = nullptr;
    bool opened = false;

    bool isAdult() const;
};

} // namespace zo_directmatch
