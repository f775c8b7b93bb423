/*
 * Writes the inherited key-to-text map as XML, reads it back, and gives single entries as typed
 * values. The map holds only text: a typed getter converts at each call, so a number keeps the
 * spelling it was loaded with. The getters look up with find on a const map, which is why a
 * missing key is never added by a read.
 */
#include "core/StringStringProperty.h"

#include "core/StringUtils.h"
#include "core/XmlUtils.h"
#include "utils/ofUtils.h"

#include <tinyxml.h>

bool StringStringProperty::save(TiXmlNode* node)
{
    if (node == nullptr)
        return false;
    TiXmlElement properties("Properties");
    for (const auto& [key, value] : properties_) {
        TiXmlElement* property = xmlAppendElement(&properties, "Property");
        property->SetAttribute("key", key.c_str());
        // An empty value still gets its text child so it prints as <Property key=".."></Property>.
        if (xmlTextReadsBack(value))
            property->LinkEndChild(new TiXmlText(value.c_str()));
        else
            xmlAppendExactText(property, value);
    }
    // InsertEndChild stores a copy of the element, so the local one may go out of scope.
    // LinkEndChild above takes ownership instead, hence the new.
    node->InsertEndChild(properties);
    return true;
}

bool StringStringProperty::load(const TiXmlElement* element)
{
    // Clearing comes before the null test, so a failed load never leaves old entries behind.
    properties_.clear();
    if (element == nullptr)
        return false;
    bool found = false;
    for (const TiXmlElement* group = element->FirstChildElement("Properties"); group != nullptr;
         group = group->NextSiblingElement("Properties")) {
        found = true;
        for (const TiXmlElement* property = group->FirstChildElement("Property"); property != nullptr;
             property = property->NextSiblingElement("Property")) {
            std::string key = xmlAttrString(property, "key", emptyString);
            if (key.empty())
                continue;
            // A repeated key overwrites the earlier value, also across several "Properties"
            // groups: the last one in document order wins.
            properties_[key] = xmlExactText(property, emptyString);
        }
    }
    return found;
}

std::string StringStringProperty::getString(const std::string& key, const std::string& def) const
{
    auto it = properties_.find(key);
    return it != properties_.end() ? it->second : def;
}

int StringStringProperty::getInt(const std::string& key, int def) const
{
    auto it = properties_.find(key);
    return it != properties_.end() ? ofToInt(it->second) : def;
}

float StringStringProperty::getFloat(const std::string& key, float def) const
{
    auto it = properties_.find(key);
    return it != properties_.end() ? ofToFloat(it->second) : def;
}

bool StringStringProperty::getBool(const std::string& key, bool def) const
{
    auto it = properties_.find(key);
    return it != properties_.end() ? ofToInt(it->second) != 0 : def;
}

unsigned int StringStringProperty::getUInt(const std::string& key, unsigned int def) const
{
    auto it = properties_.find(key);
    // parseHexUInt reads an empty text as 0, so the empty value is caught here to give the
    // default. "ff" gives 255, "12xyz" the default.
    if (it == properties_.end() || it->second.empty())
        return def;
    return parseHexUInt(it->second, def);
}
