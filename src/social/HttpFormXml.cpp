/*
 * Converts a queued request form to XML and back. Writing and reading go through the same pair of
 * exact-text helpers, so the two functions must change together. Field names and values sit in two
 * separate lists and are matched only by position, which is why both are written in order and cut
 * to one length on reading.
 */
#include "social/HttpFormXml.h"

#include "core/XmlUtils.h"
#include "resources/HttpForm.h"

#include <string>
#include <vector>

#include <tinyxml.h>

namespace {

std::vector<std::string> childTexts(const TiXmlElement* parent, const char* childName)
{
    std::vector<std::string> texts;
    if (parent == nullptr)
        return texts;
    // Siblings with another tag are skipped; document order is kept, since it pairs names with
    // values.
    for (const TiXmlElement* child = parent->FirstChildElement(childName); child != nullptr;
         child = child->NextSiblingElement(childName))
        texts.push_back(xmlExactText(child, std::string()));
    return texts;
}

} // namespace

void writeHttpFormXml(const HttpForm& form, TiXmlElement* element)
{
    if (element == nullptr)
        return;
    element->SetAttribute("name", form.name);
    element->SetAttribute("method", form.method);
    TiXmlElement* ids = xmlAppendElement(element, "IDs");
    for (const std::string& id : form.fieldNames)
        xmlAppendExactText(xmlAppendElement(ids, "ID"), id);
    TiXmlElement* values = xmlAppendElement(element, "Values");
    for (const std::string& value : form.fieldValues)
        xmlAppendExactText(xmlAppendElement(values, "Val"), value);
    xmlAppendExactText(xmlAppendElement(element, "Action"), form.action);
}

bool readHttpFormXml(HttpForm& form, const TiXmlElement* element)
{
    if (element == nullptr)
        return false;
    form.name = xmlAttrString(element, "name", std::string());
    form.method = xmlAttrInt(element, "method", 0);
    // A missing "Action" gives an empty text, not a failure.
    form.action = xmlExactText(element->FirstChildElement("Action"), std::string());
    std::vector<std::string> names = childTexts(element->FirstChildElement("IDs"), "ID");
    std::vector<std::string> values = childTexts(element->FirstChildElement("Values"), "Val");
    // The shorter list decides: three names with two values keep the first two pairs.
    const size_t count = names.size() < values.size() ? names.size() : values.size();
    names.resize(count);
    values.resize(count);
    form.fieldNames = std::move(names);
    form.fieldValues = std::move(values);
    return true;
}
