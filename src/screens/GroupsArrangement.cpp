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

PaneFrames pane(int count, const ofRectangle& field, bool left, float cellW, float cellH, float reach)
{
    PaneFrames out;
    int shown = std::min(count, 6);
    // A name that wraps below its tile takes the room under it, as far as
    // the field has it for the column.
    float step = cellH;
    if (reach > cellH && shown > 0)
        step = std::max(cellH, std::min(std::ceil(reach), std::floor(field.height / static_cast<float>(shown))));
    int colH = static_cast<int>(step * static_cast<float>(shown));
    int top = static_cast<int>(field.y + (field.height - static_cast<float>(colH)) * 0.5f);
    float headerX = left ? static_cast<float>(static_cast<int>(field.x - cellW))
                         : static_cast<float>(static_cast<int>(field.x + field.width - cellW));
    int headerY = top + (colH - static_cast<int>(2.0f * cellH)) / 2;
    out.header = ofRectangle(headerX, static_cast<float>(headerY), 2.0f * cellW, 2.0f * cellH);
    float columnX = left ? static_cast<float>(static_cast<int>(field.x)) + cellW : headerX - cellW;
    float headerColumnX = left ? static_cast<float>(static_cast<int>(field.x)) : headerX;
    const float extraY[4] = {0.0f, step, 4.0f * step, 5.0f * step};
    for (int k = 0; k < count; ++k) {
        ofRectangle frame(0.0f, 0.0f, cellW, cellH);
        if (k < 6) {
            frame.x = columnX;
            frame.y = static_cast<float>(top) + step * static_cast<float>(k);
        } else if (k < 10) {
            frame.x = headerColumnX;
            frame.y = static_cast<float>(top) + extraY[k - 6];
        } else {
            frame.x = headerColumnX;
            frame.y = 0.0f;
        }
        out.pictures.push_back(frame);
    }
    return out;
}

} // namespace groups_arrangement
