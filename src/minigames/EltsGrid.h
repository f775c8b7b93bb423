#pragma once

#include "minigames/Grid.h"
#include "minigames/GridElement.h"

class RenderedTetrisElement;

// The falling-element board. Its clear empties every cell (deleting the
// sprites resting there) and keeps rows, size and properties.
class EltsGrid : public Grid<GridElement> {
public:
    EltsGrid() = default;
    ~EltsGrid() override;

    void clear() override;
    bool containsSprite(const RenderedTetrisElement* sprite) const;
    bool containsReservation(const RenderedTetrisElement* sprite) const;
};
