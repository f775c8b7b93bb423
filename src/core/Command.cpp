/*
 * Turns XML elements into Command values appended to the caller's list. The plural function walks
 * the matching children and hands them to the single reader, so both follow the same rules for
 * missing attributes.
 */
#include "core/Command.h"

#include "core/XmlUtils.h"

void readCommandFromXml(const TiXmlElement* element, std::vector<Command>& commands)
{
    if (!element || !element->Attribute("cmd"))
        return;
    // The attribute comes before the children: param="a" with Param children "b" and "c" gives {a,
    // b, c}.
    std::vector<std::string> params;
    // A present "param" is the first parameter even when it is empty.
    if (element->Attribute("param"))
        params.push_back(xmlAttrString(element, "param", std::string()));
    for (const TiXmlElement* param = element->FirstChildElement("Param"); param;
         param = param->NextSiblingElement("Param")) {
        // A child without "value" leaves no empty slot, so the parameters after it move up by one.
        if (param->Attribute("value"))
            params.push_back(xmlAttrString(param, "value", std::string()));
    }
    Command command(xmlAttrString(element, "cmd", std::string()), std::move(params),
                    xmlAttrString(element, "handler", std::string()));
    command.tag = xmlAttrString(element, "tag", std::string());
    command.id = xmlAttrString(element, "id", std::string());
    commands.push_back(std::move(command));
}

void readCommandsFromXml(const std::string& tag, const TiXmlElement* element, std::vector<Command>& commands)
{
    if (!element || tag.empty())
        return;
    for (const TiXmlElement* child = element->FirstChildElement(tag.c_str()); child;
         child = child->NextSiblingElement(tag.c_str()))
        readCommandFromXml(child, commands);
}
