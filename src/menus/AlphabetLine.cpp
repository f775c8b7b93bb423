/*
 * Builds one row of element pictures and keeps its frame fitted to them. Each picture added refits
 * the row at once, because the next call decides from the frame's width whether there is still
 * room. The pictures report their touches to the owning list, so the owner has to be set before
 * the first one is added.
 */
#include "menus/AlphabetLine.h"

#include "core/ServiceHooks.h"
#include "graphics/ElementImagesManager2.h"
#include "menus/AlphabetWidget.h"
#include "model/LogicElementInfo.h"
#include "screens/ElementImage.h"
#include "types/ofRectangle.h"

#include <algorithm>
#include <cmath>

AlphabetLine::AlphabetLine() = default;

bool AlphabetLine::tryAddElement(LogicElementInfo* element, std::vector<ElementImage*>& images)
{
    float borderWidth = 0.0f;
    if (ServiceHooks* hooks = ServiceHooks::instance())
        if (ElementImagesManager2* manager = hooks->getElementImagesManager())
            borderWidth = manager->getMaxBorderWidth();
    float listWidth = owner_ != nullptr ? owner_->getBounds().width : 0.0f;
    // Room is judged by the widest border, not by the new picture: with a list width of 500 and a
    // border of 90, a row 410 wide still accepts one, a row 411 wide does not.
    if (getFrame().width + borderWidth > listWidth)
        return false;
    auto* image = new ElementImage(element, element != nullptr ? element->getName() : std::string());
    if (owner_ != nullptr)
        image->setDelegate(owner_);
    // The row owns the picture; `images` only borrows the pointer.
    image->setOwnedByParent(true);
    images.push_back(image);
    addChild(image, 100, true);
    fitToChildren(false);
    return true;
}

bool AlphabetLine::fitToChildren(bool)
{
    float x = 0.0f;
    float height = 0.0f;
    // Hidden children take up room as well, since the argument is ignored.
    for (Widget* child : getChildren()) {
        if (child == nullptr)
            continue;
        child->setPosition(x, 0.0f);
        x += child->getFrame().width;
        height = std::max(height, child->getFrame().height);
        // A name that hangs below its picture, or wraps past its tile's
        // foot, takes its room in the row: the next row starts below it.
        ofRectangle caption;
        // Rounded up so that a fraction is not cut off: a picture 90 tall whose name ends at 101.3
        // makes the row 102 tall.
        if (auto* image = dynamic_cast<ElementImage*>(child); image != nullptr && image->getCaptionBlock(caption))
            height = std::max(height, std::ceil(caption.y + caption.height));
    }
    setFrame(ofRectangle(0.0f, 0.0f, x, height));
    return true;
}

void AlphabetLine::didDisappear()
{
    Widget::didDisappear();
}
