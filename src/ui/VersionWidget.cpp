/*
 * Fills a label with the device's version string while its layout is read.
 */
#include "ui/VersionWidget.h"

#include "core/Device.h"
#include "core/XmlUtils.h"

#include <tinyxml.h>

VersionWidget::VersionWidget() = default;

VersionWidget::~VersionWidget() = default;

void VersionWidget::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Label::loadFromXml(xmlPath, element);
    Device* device = Device::instance();
    // Set after the base loader so that the version replaces any text from the layout; without a
    // device it is empty.
    setText(false, device != nullptr ? device->getVersion() : std::string());
    if (element != nullptr) {
        if (const char* align = element->Attribute("screen_align"))
            setAlign(parseAlign(align));
    }
}
