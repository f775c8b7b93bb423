#pragma once

#include "ui/Layout.h"

#include <string>
#include <vector>

// The phone's element picker: its list's "selectElement" queues the chosen
// element for the game screen under "SELECT_ELEMENT" and goes back.
class LayoutAlphabetViewPortrait : public Layout {
public:
    static inline const std::string kSelectMessage = "SELECT_ELEMENT";

    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;
};
