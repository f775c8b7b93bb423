#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Rows of cells, row 0 at the top, column 0 at the left. The grid checks no
// indices: callers keep them inside width × height.
template <class Cell>
class Grid {
public:
    using Row = std::vector<Cell>;

    Grid() = default;
    virtual ~Grid() = default;
    Grid(const Grid&) = delete;
    Grid& operator=(const Grid&) = delete;

    // Drops every row and cell; the size becomes 0 × 0.
    virtual void clear()
    {
        rows.clear();
        width = 0;
        height = 0;
    }

    // Clears (through the virtual slot, on the old size), then gives the grid
    // the new size. Cells that stay inside keep their properties; new ones
    // start empty.
    void resize(int32_t w, int32_t h)
    {
        clear();
        width = w < 0 ? 0 : w;
        height = h < 0 ? 0 : h;
        rows.resize(static_cast<size_t>(height));
        for (Row& row : rows)
            row.resize(static_cast<size_t>(width), Cell());
    }

    Cell& at(int32_t row, int32_t column) { return rows[static_cast<size_t>(row)][static_cast<size_t>(column)]; }
    const Cell& at(int32_t row, int32_t column) const
    {
        return rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
    }
    bool contains(int32_t row, int32_t column) const
    {
        return row >= 0 && row < height && column >= 0 && column < width;
    }

    std::vector<Row> rows;
    int32_t width = 0;
    int32_t height = 0;
};
