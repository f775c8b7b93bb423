/*
 * Label whose text can come from a widget property, looked up again at each appearance.
 */
#include "ui/PropertyLabel.h"

#include <tinyxml.h>

PropertyLabel::PropertyLabel() = default;

PropertyLabel::~PropertyLabel() = default;

void PropertyLabel::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Label::loadFromXml(xmlPath, element);
    if (element == nullptr)
        return;
    if (const char* text = element->Attribute("text"))
        propertyRef_ = text;
}

void PropertyLabel::willAppear()
{
    // The lookup runs before the base call, so the label appears with the current value.
    if (!propertyRef_.empty() && propertyRef_[0] == '$')
        setText(isTextId(), getPropertyUpwards(this, propertyRef_.substr(1)));
    Label::willAppear();
}
