#include "screens/GroupsArrangement.h"

#include <algorithm>
#include <cmath>

namespace groups_arrangement {

Shape gridShape(int n)
{
    if (n <= 4)
        return {1, 0.7f};
    if (n <= 8)
        return {2, 0.6f};
    if (n <= 15)
        return {3, 0.6f};
    if (n <= 19)
        return {4, 0.6f};
    return {4, 0.5f};
}

Shape columnsShape(int n)
{
    if (n < 5)
        return {1, 0.7f};
    if (n <= 10)
        return {2, 0.6f};
    if (n <= 12)
        return {2, 0.5f};
    if (n <= 18)
        return {3, 0.5f};
    return {3, 0.42f};
}

namespace {

int rowsOf(int n, int columns)
{
    return std::min((n + columns - 1) / columns, n);
}

} // namespace

std::vector<ofRectangle> fillColumns(int n, const Shape& shape, float x0, const ofRectangle& field, float maxW,
                                     float maxH)
{
    std::vector<ofRectangle> out;
    if (n <= 0)
        return out;
    int w = static_cast<int>(shape.scale * maxW);
    int h = static_cast<int>(shape.scale * maxH);
    int rows = rowsOf(n, shape.columns);
    int y0 = static_cast<int>(field.y + (field.height - static_cast<float>(h * rows)) * 0.5f);
    int column = 0;
    int row = 0;
    for (int placed = 0; placed < n; ++placed) {
        if (row == rows) {
            row = 0;
            ++column;
            int remaining = n - placed;
            if (remaining < rows)
                y0 = static_cast<int>(field.y + (field.height - static_cast<float>(h * remaining)) * 0.5f);
        }
        out.push_back(ofRectangle(x0 + static_cast<float>(w * column), static_cast<float>(y0 + h * row),
                                  static_cast<float>(w), static_cast<float>(h)));
        ++row;
    }
    return out;
}

std::vector<ofRectangle> grid(int n, const ofRectangle& field, float maxW, float maxH)
{
    Shape shape = gridShape(n);
    int w = static_cast<int>(shape.scale * maxW);
    float x0 = static_cast<float>(
        static_cast<int>(field.x + (field.width - static_cast<float>(shape.columns * w)) * 0.5f));
    return fillColumns(n, shape, x0, field, maxW, maxH);
}

std::vector<ofRectangle> columns(int n, const ofRectangle& field, bool leftSide, float maxW, float maxH)
{
    Shape shape = columnsShape(n);
    int w = static_cast<int>(shape.scale * maxW);
    float x0 = leftSide ? field.x : field.x + field.width - static_cast<float>(shape.columns * w);
    return fillColumns(n, shape, x0, field, maxW, maxH);
}

std::vector<ofRectangle> offscreen(int n, const ofRectangle& field, const ofRectangle& screen, float maxW,
                                   float maxH)
{
    std::vector<ofRectangle> out;
    if (n <= 0)
        return out;
    Shape shape = gridShape(n);
    float w = static_cast<float>(static_cast<int>(shape.scale * maxW));
    float h = static_cast<float>(static_cast<int>(shape.scale * maxH));
    int rows = rowsOf(n, shape.columns);
    float colH = static_cast<float>(rows) * h;
    float y0 = field.y + (field.height - colH) * 0.5f;
    float x = screen.x - std::ceil(static_cast<float>(shape.columns) * 0.5f) * w;
    int half = static_cast<int>(std::ceil(static_cast<float>(n) * 0.5f));
    float k = 0.0f;
    for (int i = 0; i < n; ++i) {
        if (i == half) {
            x = screen.x + screen.width;
            k = 0.0f;
        }
        out.push_back(ofRectangle(x, y0 + k, w, h));
        k += h;
        if (k >= colH) {
            x += w;
            k = 0.0f;
            int remaining = n - i - 1;
            if (remaining > 0 && remaining < rows)
                y0 = field.y + (field.height - h * static_cast<float>(remaining)) * 0.5f;
        }
    }
    return out;
}

namespace {

// How far a name may reach into the next cell of its column: the tiles'
// frames leave their top rim clear, where a name of two lines has always
// hung, touching the frame at most.
constexpr float kNameRim = 3.0f;

// The header's place beside a column of `colH` from `top`, and the columns'
// left edges.
struct PaneColumns {
    float headerX = 0.0f;
    float columnX = 0.0f;
    float headerColumnX = 0.0f;
};

PaneColumns paneColumns(const ofRectangle& field, bool left, float cellW)
{
    PaneColumns out;
    out.headerX = left ? static_cast<float>(static_cast<int>(field.x - cellW))
                       : static_cast<float>(static_cast<int>(field.x + field.width - cellW));
    out.columnX = left ? static_cast<float>(static_cast<int>(field.x)) + cellW : out.headerX - cellW;
    out.headerColumnX = left ? static_cast<float>(static_cast<int>(field.x)) : out.headerX;
    return out;
}

// Six pictures in a column `step` apart, centred in the field, the header
// centred beside it, the next four in the header's column above and below
// the header.
PaneFrames evenPane(int count, const ofRectangle& field, bool left, float cellW, float cellH, float step)
{
    PaneFrames out;
    const PaneColumns columns = paneColumns(field, left, cellW);
    int shown = std::min(count, 6);
    int colH = static_cast<int>(step * static_cast<float>(shown));
    int top = static_cast<int>(field.y + (field.height - static_cast<float>(colH)) * 0.5f);
    int headerY = top + (colH - static_cast<int>(2.0f * cellH)) / 2;
    out.header = ofRectangle(columns.headerX, static_cast<float>(headerY), 2.0f * cellW, 2.0f * cellH);
    const float extraY[4] = {0.0f, step, 4.0f * step, 5.0f * step};
    for (int k = 0; k < count; ++k) {
        ofRectangle frame(0.0f, 0.0f, cellW, cellH);
        if (k < 6) {
            frame.x = columns.columnX;
            frame.y = static_cast<float>(top) + step * static_cast<float>(k);
        } else if (k < 10) {
            frame.x = columns.headerColumnX;
            frame.y = static_cast<float>(top) + extraY[k - 6];
        } else {
            frame.x = columns.headerColumnX;
            frame.y = 0.0f;
        }
        out.pictures.push_back(frame);
    }
    return out;
}

// Each picture as far below the last as its name reaches: the column from the
// field's top, then the header's column above the header, then below it. The
// last name of a column may hang below the field's foot, as in a column a
// tile apart; above the header it stays clear of it. False when they do not
// all fit.
bool packedPane(const std::vector<float>& steps, const ofRectangle& field, bool left, float cellW, float cellH,
                PaneFrames& out)
{
    const PaneColumns columns = paneColumns(field, left, cellW);
    const float top = static_cast<float>(static_cast<int>(field.y));
    const float bottom = field.y + field.height;
    const float headerY =
        static_cast<float>(static_cast<int>(field.y + (field.height - 2.0f * cellH) * 0.5f));
    out.header = ofRectangle(columns.headerX, headerY, 2.0f * cellW, 2.0f * cellH);
    out.pictures.clear();
    struct Room {
        float x, from, to;
        // Whether the last name may hang below `to`.
        bool foot;
    };
    const Room rooms[3] = {{columns.columnX, top, bottom, true},
                           {columns.headerColumnX, top, headerY, false},
                           {columns.headerColumnX, headerY + 2.0f * cellH, bottom, true}};
    size_t room = 0;
    float y = rooms[0].from;
    for (float step : steps) {
        while (room < 3 && y + (rooms[room].foot ? cellH : step) > rooms[room].to) {
            ++room;
            if (room < 3)
                y = rooms[room].from;
        }
        if (room == 3)
            return false;
        out.pictures.push_back(ofRectangle(rooms[room].x, y, cellW, cellH));
        y += step;
    }
    return true;
}

} // namespace

PaneFrames pane(const std::vector<float>& reaches, const ofRectangle& field, bool left, float cellW, float cellH)
{
    const int count = static_cast<int>(reaches.size());
    // The room each picture takes in its column: its tile, or down to the
    // foot of its name, which may reach into the rim the next tile's frame
    // leaves clear at its top.
    std::vector<float> steps;
    float step = cellH;
    for (float reach : reaches) {
        steps.push_back(std::max(cellH, std::ceil(reach) - kNameRim));
        step = std::max(step, steps.back());
    }
    const int shown = std::min(count, 6);
    if (step * static_cast<float>(shown) <= field.height)
        return evenPane(count, field, left, cellW, cellH, step);
    PaneFrames packed;
    if (packedPane(steps, field, left, cellW, cellH, packed))
        return packed;
    return evenPane(count, field, left, cellW, cellH, cellH);
}

} // namespace groups_arrangement
