#pragma once

#include "minigames/RenderedTetrisElement.h"

// The translucent copy of the falling piece that marks its landing cell.
class RenderedTetrisElementAim : public RenderedTetrisElement {
public:
    using RenderedTetrisElement::RenderedTetrisElement;
    ~RenderedTetrisElementAim() override = default;

    // Whether the aim is meant to be seen (its alpha fades towards 50 or 0).
    bool shown = true;
};
