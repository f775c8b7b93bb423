#pragma once

#include "graphics/graphic/PropertyContainer.h"

class RenderedTetrisElement;

// One cell of the falling-element board. The sprite resting here is owned by
// the grid; the reserved-by sprite (falling into the cell) is not. While the
// lock time is above 0 the cell counts as occupied. Copies share the sprite
// pointer.
class GridElement : public im::PropertyContainer {
public:
    // Property keys the rules use.
    static constexpr int32_t kConversionTarget = 0;
    static constexpr int32_t kDirectReaction = 1;
    static constexpr int32_t kSameElement = 3;

    RenderedTetrisElement* sprite = nullptr;
    RenderedTetrisElement* reservedBy = nullptr;
    float lockTime = 0.0f;

    // No sprite, no reservation and no lock.
    bool isFree() const { return sprite == nullptr && reservedBy == nullptr && lockTime <= 0.0f; }
};
