#pragma once

#include "ui/Widget.h"

// The showcase entry (layout tag "ZembleUniverseController"): visible on each
// appearance while "social_net_show_zemble_universe" is on and at least
// "social_net_universe_show_with" elements are discovered.
class ZembleUniverseController : public Widget {
public:
    void willAppear() override;
};
