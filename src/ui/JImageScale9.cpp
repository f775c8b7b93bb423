/*
 * Draws a picture as nine pieces by cutting the source rectangle and the widget's bounds with the
 * same corner size, then drawing each source piece into the bounds piece of the same index.
 */
#include "ui/JImageScale9.h"

#include "graphics/ScalingImage.h"
#include "graphics/ofGraphics.h"

ofRectangle JImageScale9::slice(const ofRectangle& r, int index, float cw, float ch)
{
    // With x 0, width 100 and cw 10, the columns start at 0, 10 and 90 and are 10, 80 and 10 wide.
    // Index 5 is column 2, row 1.
    int column = index % 3;
    int row = index / 3;
    float x = column == 0 ? r.x : column == 1 ? r.x + cw : r.x + r.width - cw;
    float w = column == 1 ? r.width - 2.0f * cw : cw;
    float y = row == 0 ? r.y : row == 1 ? r.y + ch : r.y + r.height - ch;
    float h = row == 1 ? r.height - 2.0f * ch : ch;
    return ofRectangle(x, y, w, h);
}

void JImageScale9::draw()
{
    const ImageRegion& region = getImageRegion();
    ofRectangle frame = getFrame();
    const ofRectangle& source = region.getRect();
    if (region.getImage() == nullptr || frame.width == 0.0f || frame.height == 0.0f || source.width == 0.0f ||
        source.height == 0.0f)
        return;
    float cw = source.width / 3.0f;
    float ch = source.height / 3.0f;
    ofRectangle bounds = getBounds();
    // Below two corners the middle piece would get a negative size. A source 30 wide has 10-wide
    // corners, so bounds narrower than 20 take the plain path.
    if (bounds.width < 2.0f * cw || bounds.height < 2.0f * ch) {
        JImage::draw();
        return;
    }
    ofSetColor(255, 255, 255, 255);
    for (int i = 0; i < 9; ++i)
        drawImagePart(slice(bounds, i, cw, ch), slice(source, i, cw, ch));
}
