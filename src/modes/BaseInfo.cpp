/*
 * Reads a record's id and texts from XML; a null element or a missing child falls back to the
 * empty default.
 */
#include "modes/BaseInfo.h"

#include "core/XmlUtils.h"

BaseInfo::BaseInfo(const TiXmlElement* element)
    : id_(xmlAttrString(element, "id", std::string())),
      name_(xmlText(element != nullptr ? element->FirstChildElement("Name") : nullptr, std::string())),
      desc_(xmlText(element != nullptr ? element->FirstChildElement("Desc") : nullptr, std::string()))
{
}

void BaseInfo::save(TiXmlElement* /*element*/) const {}

void BaseInfo::load(const TiXmlElement* /*element*/) {}
