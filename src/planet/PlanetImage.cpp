/*
 * Makes detached copies of a planet picture that share its image name, auto-size setting and size
 * but start at position 0,0 with no parent.
 */
#include "planet/PlanetImage.h"

#include "screens/ScreenServices.h"

PlanetImage* PlanetImage::clone(const std::string& name) const
{
    auto* copy = new PlanetImage(name);
    copy->setImageName(getImageName());
    copy->setAutoSize(isAutoSize());
    copy->setFrame(ofRectangle(0, 0, getBounds().width, getBounds().height));
    return copy;
}

void PlanetImage::describe(std::string& out) const
{
    JImage::describe(out);
    out += screenRectText(*this);
}
