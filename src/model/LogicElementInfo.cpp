/*
 * Carries an element record to XML and back, with the name, tags and JSON text as attributes and
 * the flags and group as child elements. Both directions must use the same names; the "remember"
 * flag, for one, is stored as "AsLast".
 */
#include "model/LogicElementInfo.h"

#include "core/XmlUtils.h"

#include <utility>

#include <tinyxml.h>

LogicElementInfo::LogicElementInfo(std::string name, std::string group, bool adult, bool remember,
                                   std::string tags, std::string jsondata, bool quest)
    : adult_(adult), quest_(quest), name_(std::move(name)), group_(std::move(group)), tags_(std::move(tags)),
      jsondata_(std::move(jsondata)), remember_(remember)
{
}

bool LogicElementInfo::save(TiXmlNode* node)
{
    // ToElement gives null for other kinds of node, so nothing is written unless the node is an
    // element.
    TiXmlElement* element = node != nullptr ? node->ToElement() : nullptr;
    if (element == nullptr)
        return false;
    element->SetAttribute("name", name_.c_str());
    element->SetAttribute("tags", tags_.c_str());
    element->SetAttribute("jsondata", jsondata_.c_str());
    xmlAppendBool(xmlAppendElement(element, "Adult"), adult_);
    xmlAppendBool(xmlAppendElement(element, "Quest"), quest_);
    xmlAppendBool(xmlAppendElement(element, "AsLast"), remember_);
    xmlAppendExactText(xmlAppendElement(element, "Group"), group_);
    return true;
}

bool LogicElementInfo::load(const TiXmlElement* element)
{
    // Null counts as success and leaves the record unchanged, unlike an element with missing
    // parts, which overwrites the fields with defaults.
    if (element == nullptr)
        return true;
    adult_ = xmlTextInt(element->FirstChildElement("Adult"), 0) != 0;
    quest_ = xmlTextInt(element->FirstChildElement("Quest"), 0) != 0;
    remember_ = xmlTextInt(element->FirstChildElement("AsLast"), 0) != 0;
    group_ = xmlExactText(element->FirstChildElement("Group"), std::string());
    name_ = xmlAttrString(element, "name", std::string());
    tags_ = xmlAttrString(element, "tags", std::string());
    jsondata_ = xmlAttrString(element, "jsondata", std::string());
    return true;
}
