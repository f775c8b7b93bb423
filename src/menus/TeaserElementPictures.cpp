/*
 * Turns the "elements" text of a layout element into pictures attached to a parent widget, and
 * reports the largest border sizes from the shared images manager. The manager is looked up anew
 * on each call, so a missing service gives 0 instead of failing.
 */
#include "menus/TeaserElementPictures.h"

#include "core/CSVParser.h"
#include "core/ServiceHooks.h"
#include "graphics/ElementImagesManager2.h"
#include "screens/ElementImage.h"
#include "ui/Widget.h"

#include <tinyxml.h>

namespace teaserpictures_detail {

ElementImagesManager2* manager()
{
    ServiceHooks* hooks = ServiceHooks::instance();
    return hooks != nullptr ? hooks->getElementImagesManager() : nullptr;
}

} // namespace teaserpictures_detail

std::vector<ElementImage*> TeaserElementPictures::make(const TiXmlElement* element, Widget* parent)
{
    std::vector<ElementImage*> images;
    const char* text = element != nullptr ? element->Attribute("elements") : nullptr;
    // Checked before anything is allocated: without a parent nobody would own the pictures.
    if (text == nullptr || parent == nullptr)
        return images;
    CSVParser parser(',', '"');
    parser.parseString(text);
    const int count = parser.getMaxColumnCount();
    for (int i = 0; i < count; ++i) {
        // The column comes first and row 0 is fixed, so "a,b" gives a picture for "a", then one
        // for "b".
        auto* image = new ElementImage(parser.getCell(i, 0), std::string());
        image->setName(std::string());
        image->setOwnedByParent(true);
        parent->addChild(image, 0, true);
        // The returned pointers are borrowed, since the parent owns the pictures; callers must not
        // delete them.
        images.push_back(image);
    }
    return images;
}

float TeaserElementPictures::borderWidth()
{
    ElementImagesManager2* manager = teaserpictures_detail::manager();
    return manager != nullptr ? manager->getMaxBorderWidth() : 0.0f;
}

float TeaserElementPictures::borderHeight()
{
    ElementImagesManager2* manager = teaserpictures_detail::manager();
    return manager != nullptr ? manager->getMaxBorderHeight() : 0.0f;
}
