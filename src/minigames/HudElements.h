#pragma once

#include "graphics/graphic/GraphicsContainer.h"

// The HUD layer the falling-element game keeps above its board. The game puts
// nothing into it itself; it draws, updates and hit-tests whatever is there.
class HudElements : public graphic::GraphicsContainer {
public:
    HudElements() = default;
    ~HudElements() override = default;
};
