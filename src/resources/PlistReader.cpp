/*
 * Looks up a string in a property list by walking down nested dictionaries. getValue loads and
 * parses the file, readKeyPath goes down one dictionary level per key, and findKeyValue locates
 * each key through walkDict. The steps share no state, so the static ones also work on an element
 * parsed elsewhere.
 */
#include "resources/PlistReader.h"

#include "core/Device.h"
#include "core/ServiceHooks.h"
#include "core/XmlUtils.h"

#include <tinyxml.h>

PlistReader::~PlistReader() = default;

std::string PlistReader::getValue(const std::string& fileName, const std::string& keyPath)
{
    Device* device = Device::instance();
    const ServiceHooks* hooks = ServiceHooks::instance();
    if (device == nullptr || hooks == nullptr)
        return std::string();
    std::string text;
    if (!device->readResource(hooks->getDataPath(fileName), text))
        return std::string();
    TiXmlDocument document;
    if (!xmlParseDocument(document, text, fileName))
        return std::string();
    const TiXmlElement* top = document.FirstChildElement();
    if (top == nullptr)
        return std::string();
    return readKeyPath(top, keyPath);
}

// "a.b" gives "a" and "b", "a..b" has an empty component in the middle, and an empty path gives
// none, which readKeyPath answers with the empty text.
std::vector<std::string> PlistReader::splitKeyPath(const std::string& keyPath)
{
    std::vector<std::string> components;
    std::string current;
    for (char c : keyPath) {
        if (c == '.') {
            components.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        components.push_back(current);
    return components;
}

std::string PlistReader::readKeyPath(const TiXmlElement* top, const std::string& keyPath)
{
    std::vector<std::string> components = splitKeyPath(keyPath);
    if (components.empty() || top == nullptr)
        return std::string();
    const TiXmlElement* dict = top->FirstChildElement();
    if (dict == nullptr)
        return std::string();
    for (size_t i = 0; i < components.size(); ++i) {
        const TiXmlElement* value = findKeyValue(dict, components[i]);
        if (value == nullptr)
            return std::string();
        // The last key must lead to a "string" and each earlier one to a "dict", which becomes the
        // dictionary searched next.
        if (i + 1 == components.size()) {
            if (value->ValueStr() != "string")
                return std::string();
            // GetText gives null for an element without text, and a std::string must not be built
            // from null.
            const char* text = value->GetText();
            return text != nullptr ? std::string(text) : std::string();
        }
        if (value->ValueStr() != "dict")
            return std::string();
        dict = value;
    }
    return std::string();
}

// Only direct children are looked at, so the keys of a nested dictionary are not reported.
void PlistReader::walkDict(const TiXmlElement* dict, const EntryVisitor& visit)
{
    if (dict == nullptr)
        return;
    for (const TiXmlElement* child = dict->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        if (child->ValueStr() != "key")
            continue;
        const char* text = child->GetText();
        if (!visit(text != nullptr ? std::string(text) : std::string(), child->NextSiblingElement()))
            return;
    }
}

const TiXmlElement* PlistReader::findKeyValue(const TiXmlElement* dict, const std::string& key)
{
    const TiXmlElement* found = nullptr;
    // Returning false stops the walk, so of duplicate keys the first one counts.
    walkDict(dict, [&](const std::string& entryKey, const TiXmlElement* value) {
        if (entryKey != key)
            return true;
        found = value;
        return false;
    });
    return found;
}
