/*
 * Resolves ":" paths against a TinyXML document, starting from the element on top of the push
 * stack or from the document when the stack is empty. Each lookup splits the path, walks to the
 * parent of the last name, then picks among that parent's children. The typed getters share two
 * helpers that return null for anything missing, which is what selects the default. The stack
 * holds plain pointers into the document, so replacing or clearing the document has to empty the
 * stack too.
 */
#include "addons/ofxXmlSettings.h"

#include "core/XmlUtils.h"
#include "utils/ofUtils.h"

#include <cstdlib>

namespace of_xml_settings_detail {

// The result has at least one name, which callers rely on when they take the last one: "a:b" gives
// "a" and "b", "a:" gives "a" and an empty name, and an empty tag gives one empty name.
std::vector<std::string> tagNames(const std::string& tag)
{
    std::vector<std::string> names;
    size_t start = 0;
    while (true) {
        size_t cut = tag.find(':', start);
        names.push_back(tag.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
        if (cut == std::string::npos)
            return names;
        start = cut + 1;
    }
}

// Text that does not start with a number gives 0 here, not the caller's default.
double leadingDouble(const char* text)
{
    return std::strtod(text, nullptr);
}

} // namespace of_xml_settings_detail

bool ofxXmlSettings::loadFromBuffer(const std::string& text)
{
    // The stacked pointers refer to nodes of the old document, which parsing replaces, so they are
    // dropped first.
    stack_.clear();
    return xmlParseDocument(document_, text, "XML settings");
}

void ofxXmlSettings::clear()
{
    stack_.clear();
    document_.Clear();
}

const TiXmlNode* ofxXmlSettings::findParent(const std::vector<std::string>& names) const
{
    const TiXmlNode* node = currentNode();
    // Stops before the last name. For a single name the loop does not run and the current node
    // itself is the parent.
    for (size_t i = 0; i + 1 < names.size() && node != nullptr; ++i)
        node = node->FirstChildElement(names[i].c_str());
    return node;
}

const TiXmlElement* ofxXmlSettings::find(const std::string& tag, int which) const
{
    if (which < 0)
        return nullptr;
    std::vector<std::string> names = of_xml_settings_detail::tagNames(tag);
    const TiXmlNode* parent = findParent(names);
    if (parent == nullptr)
        return nullptr;
    const TiXmlElement* element = parent->FirstChildElement(names.back().c_str());
    // Counts only siblings that share the last name: "a:b" with 2 gives the third "b" inside the
    // first "a", and never continues into a second "a".
    for (int i = 0; i < which && element != nullptr; ++i)
        element = element->NextSiblingElement(names.back().c_str());
    return element;
}

bool ofxXmlSettings::tagExists(const std::string& tag, int which) const
{
    return find(tag, which) != nullptr;
}

int ofxXmlSettings::getNumTags(const std::string& tag) const
{
    std::vector<std::string> names = of_xml_settings_detail::tagNames(tag);
    const TiXmlNode* parent = findParent(names);
    int count = 0;
    if (parent == nullptr)
        return 0;
    for (const TiXmlElement* element = parent->FirstChildElement(names.back().c_str()); element != nullptr;
         element = element->NextSiblingElement(names.back().c_str()))
        ++count;
    return count;
}

bool ofxXmlSettings::pushTag(const std::string& tag, int which)
{
    const TiXmlElement* element = find(tag, which);
    if (element == nullptr)
        return false;
    // The document is ours and not const; find only walks it read-only.
    stack_.push_back(const_cast<TiXmlElement*>(element));
    return true;
}

// Popping at the top level changes nothing and gives 0.
int ofxXmlSettings::popTag()
{
    if (!stack_.empty())
        stack_.pop_back();
    return getPushLevel();
}

const char* ofxXmlSettings::findText(const std::string& tag, int which) const
{
    const TiXmlElement* element = find(tag, which);
    if (element == nullptr)
        return nullptr;
    // Only the first child counts: an empty element, or one that opens with a child element or a
    // comment, is treated as having no text. The returned pointer belongs to the document and
    // lasts only as long as that node.
    const TiXmlNode* child = element->FirstChild();
    return child != nullptr && child->ToText() != nullptr ? child->Value() : nullptr;
}

const char* ofxXmlSettings::findAttribute(const std::string& tag, const std::string& attribute, int which) const
{
    const TiXmlElement* element = find(tag, which);
    return element != nullptr ? element->Attribute(attribute.c_str()) : nullptr;
}

int ofxXmlSettings::getValue(const std::string& tag, int def, int which) const
{
    const char* text = findText(tag, which);
    return text != nullptr ? ofToInt(text) : def;
}

double ofxXmlSettings::getValue(const std::string& tag, double def, int which) const
{
    const char* text = findText(tag, which);
    return text != nullptr ? of_xml_settings_detail::leadingDouble(text) : def;
}

std::string ofxXmlSettings::getValue(const std::string& tag, const std::string& def, int which) const
{
    const char* text = findText(tag, which);
    return text != nullptr ? std::string(text) : def;
}

int ofxXmlSettings::getAttribute(const std::string& tag, const std::string& attribute, int def, int which) const
{
    const char* text = findAttribute(tag, attribute, which);
    return text != nullptr ? ofToInt(text) : def;
}

double ofxXmlSettings::getAttribute(const std::string& tag, const std::string& attribute, double def,
                                    int which) const
{
    const char* text = findAttribute(tag, attribute, which);
    return text != nullptr ? of_xml_settings_detail::leadingDouble(text) : def;
}

std::string ofxXmlSettings::getAttribute(const std::string& tag, const std::string& attribute,
                                         const std::string& def, int which) const
{
    const char* text = findAttribute(tag, attribute, which);
    return text != nullptr ? std::string(text) : def;
}
