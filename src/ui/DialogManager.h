#pragma once

#include "core/IUpdatable.h"

class Widget;

// The dialog queue; no dialogs exist yet.
class DialogManager : public IUpdatable {
public:
    void update(JTime) override {}
    Widget* getCurrentDialog() const { return nullptr; }
};
