/*
 * Mirrors a rectangle by giving it a negative extent: x 10 with width 50 becomes x 60 with width
 * -50.
 */
#include "ui/Flip.h"

ofRectangle flipRect(const Flip* flip, const ofRectangle& rect)
{
    ofRectangle result = rect;
    if (flip == nullptr)
        return result;
    if (flip->getFlipX()) {
        result.x = rect.x + rect.width;
        result.width = -rect.width;
    }
    if (flip->getFlipY()) {
        result.y = rect.y + rect.height;
        result.height = -rect.height;
    }
    return result;
}
