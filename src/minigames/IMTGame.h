#pragma once

#include "minigames/ElementEntry.h"

#include <map>
#include <string>

class HudElements;
class Widget;

// What the companions of the falling-element game (target, tutorial, HUD)
// reach of the game.
class IMTGame {
public:
    using ElementTable = std::map<std::string, ElementEntry>;

    virtual ~IMTGame() = default;
    virtual HudElements* getHud() = 0;
    virtual const ElementTable& getElements() const = 0;
    virtual Widget* getWidget() = 0;
    // Null for an empty name or one not in the table.
    virtual ElementEntry* findElement(const std::string& name) = 0;
};
