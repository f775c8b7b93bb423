#include "bonus/PresentInfo.h"

#include "core/XmlUtils.h"

#include <cerrno>
#include <cstdlib>

#include <tinyxml.h>

namespace {

std::string childText(const TiXmlElement* element, const char* name)
{
    return xmlText(element->FirstChildElement(name), std::string());
}

// A whole signed number, surrounding white space allowed; 0 otherwise.
int64_t childInt64(const TiXmlElement* element, const char* name)
{
    std::string text = childText(element, name);
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(begin, &end, 10);
    if (end == begin || errno == ERANGE)
        return 0;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')
        ++end;
    return *end == '\0' ? static_cast<int64_t>(value) : 0;
}

} // namespace

void PresentInfo::load(const TiXmlElement* element)
{
    infoID = childText(element, "infoID");
    enabled = xmlTextBool(element->FirstChildElement("enabled"), true);
    gameType = childText(element, "gameType");
    format = childText(element, "format");
    icon = childText(element, "icon");
    name = childText(element, "name");
    title = childText(element, "title");
    quantity = childInt64(element, "quantity");
    rewards = childText(element, "rewards");
    openedNumber = xmlTextInt(element->FirstChildElement("openedNumber"), 0);
    event = childText(element, "event");
    gameID = childText(element, "gameID");
}
