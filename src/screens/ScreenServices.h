#pragma once

#include "ui/WidgetServices.h"

class GameFlow;

// What the game screens ask of the running program beyond the widgets' needs:
// the game flow with its current game.
class ScreenServices : public WidgetServices {
public:
    virtual GameFlow* getGameFlow() const = 0;

    // The installed widget services when they serve the screens too; null otherwise.
    static ScreenServices* instance();
};
