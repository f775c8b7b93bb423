#pragma once

#include "ui/WidgetServices.h"

class GameFlow;

// What the game model asks of the running program above it, answered by the
// program, which installs one object of this kind (or of a table that extends
// it). Every member has a safe answer without a program. Main thread only.
class ModelServices : public WidgetServices {
public:
    // The game flow with its current game; null without a program.
    virtual GameFlow* getGameFlow() const { return nullptr; }

    // The installed object (not owned); null before one is installed.
    // Installing it installs it as the layers' below too.
    static ModelServices* instance();
    static void setInstance(ModelServices* services);
};
