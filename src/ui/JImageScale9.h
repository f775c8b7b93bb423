#pragma once

#include "ui/JImage.h"

// An image drawn as a nine-slice (layout tag "ImageScale9"): the source is cut
// into equal thirds; corners keep their size, edges stretch along one
// direction and the centre both ways. Too small for the corners, it draws as a
// plain image.
class JImageScale9 : public JImage {
public:
    using JImage::JImage;

    void draw() override;

    // Piece i (0..8, row by row from the top left) of a rectangle cut with the
    // corner size cw × ch.
    static ofRectangle slice(const ofRectangle& rect, int index, float cw, float ch);
};
