/*
 * Builds a picture without an element name, then takes the name from the "element" attribute once
 * the common widget attributes are read.
 */
#include "menus/TeaserElementImage.h"

#include <tinyxml.h>

TeaserElementImage::TeaserElementImage() : ElementImage(std::string(), std::string()) {}

void TeaserElementImage::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    if (element != nullptr)
        if (const char* name = element->Attribute("element"))
            setElementName(name);
}
