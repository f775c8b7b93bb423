#pragma once

#include "types/ofRectangle.h"

#include <vector>

// The arrangement rules of the portrait groups screen, as plain functions of
// the number of groups or elements, the play field and the picture sizes.
namespace groups_arrangement {

struct Shape {
    int columns = 1;
    float scale = 0.7f;
};

// Columns and scale of the centred grid of n groups.
Shape gridShape(int n);
// Columns and scale of the groups standing beside one open pane.
Shape columnsShape(int n);

// The frames of n icons filled column after column, top to bottom, the last
// column centred when it is not full. `x0` is the left of the first column.
std::vector<ofRectangle> fillColumns(int n, const Shape& shape, float x0, const ofRectangle& field, float maxW,
                                     float maxH);
// The centred grid.
std::vector<ofRectangle> grid(int n, const ofRectangle& field, float maxW, float maxH);
// The columns at the left or right edge of the field.
std::vector<ofRectangle> columns(int n, const ofRectangle& field, bool leftSide, float maxW, float maxH);
// The icons outside the screen: the first ceil(n/2) left of it, the rest right.
std::vector<ofRectangle> offscreen(int n, const ofRectangle& field, const ofRectangle& screen, float maxW,
                                   float maxH);

struct PaneFrames {
    ofRectangle header;
    std::vector<ofRectangle> pictures;
};
// A pane of pictures at the left or right of the field, one a `reaches`
// entry: how far below that picture's top its name reaches (a cell when it
// stays inside the tile). The pictures of a column stand a cell apart, or as
// far apart as the lowest name reaches where the field's height takes the
// column so; where it does not, each picture takes the room its own name
// needs, the column from the field's top and the pictures it has no room for
// in the header's column above and below the header. Only where even that
// has no room do they stand a cell apart as the column takes them.
PaneFrames pane(const std::vector<float>& reaches, const ofRectangle& field, bool left, float cellW, float cellH);

} // namespace groups_arrangement
