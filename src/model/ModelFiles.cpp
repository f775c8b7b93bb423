#include "model/ModelFiles.h"

#include "core/Device.h"
#include "core/XmlUtils.h"

#include <cctype>
#include <climits>
#include <cstdlib>

#include <tinyxml.h>

bool readModelXml(const std::string& path, TiXmlDocument& document)
{
    document.Clear();
    Device* device = Device::instance();
    if (device == nullptr || path.empty())
        return false;
    std::string text;
    if (!device->readResource(path, text))
        return false;
    return xmlParseDocument(document, text, path);
}

int readLeadingIntAttr(const TiXmlElement* element, const char* name, int def)
{
    if (element == nullptr)
        return def;
    const char* text = element->Attribute(name);
    if (text == nullptr)
        return def;
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    if (*p == '+' || *p == '-')
        ++p;
    if (!std::isdigit(static_cast<unsigned char>(*p)))
        return def;
    long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}
