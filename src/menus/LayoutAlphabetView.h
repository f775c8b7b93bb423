#pragma once

#include "ui/Widget.h"

// The panel that holds an alphabetical list ("search") and its index buttons
// ("index"). Each time it is shown it lets the shown screen's landscape game
// field hear the list's touches (so elements drag out of the list onto the
// field) and installs the index, or hides it when the language has no
// lexical order.
class LayoutAlphabetView : public Widget {
public:
    void willAppear() override;
};
