#pragma once

#include "minigames/directmatch/GridElementHolder.h"

#include <vector>

namespace zo_directmatch {

// Cells indexed [column][row]; column 0 on the left, row 0 at the top.
class Grid {
public:
    // Drops every cell (the tiles are not deleted) and makes width × height empty ones.
    void reset(int width, int height)
    {
        columns.assign(static_cast<size_t>(width > 0 ? width : 0),
                       std::vector<GridElementHolder>(static_cast<size_t>(height > 0 ? height : 0)));
    }
    int width() const { return static_cast<int>(columns.size()); }
    int height() const { return columns.empty() ? 0 : static_cast<int>(columns.front().size()); }
    bool contains(int column, int row) const
    {
        return column >= 0 && row >= 0 && column < width() && row < height();
    }
    // The cell's tile; null outside the grid.
    RenderedMatch2Element* get(int column, int row) const
    {
        return contains(column, row) ? columns[static_cast<size_t>(column)][static_cast<size_t>(row)].sprite
                                     : nullptr;
    }
    // Nothing outside the grid.
    void set(int column, int row, RenderedMatch2Element* sprite)
    {
        if (contains(column, row))
            columns[static_cast<size_t>(column)][static_cast<size_t>(row)].sprite = sprite;
    }

    std::vector<std::vector<GridElementHolder>> columns;
};

} // namespace zo_directmatch
