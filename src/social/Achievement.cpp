/*
 * Moves an achievement between its XML elements and memory. Definition and progress fill separate
 * fields, so either can be read again without disturbing the other.
 */
#include "social/Achievement.h"

#include "core/XmlUtils.h"

#include <tinyxml.h>

Achievement::~Achievement() = default;

void Achievement::readDefinition(const TiXmlElement& element)
{
    points = xmlAttrInt(&element, "points", 0);
    name = xmlAttrString(&element, "name", std::string());
    desc = xmlAttrString(&element, "desc", std::string());
    id = xmlAttrString(&element, "openfeintid", std::string());
    image = xmlAttrString(&element, "image", std::string());
}

// The element's openfeintid is not compared here, so the caller must already have picked the
// achievement it belongs to.
void Achievement::readProgress(const TiXmlElement& element)
{
    done = xmlAttrInt(&element, "done", 0) != 0;
    notified = xmlAttrInt(&element, "animationComplete", 0) != 0;
    delay = xmlAttrInt(&element, "dt", 0);
}

void Achievement::writeProgress(TiXmlElement& parent) const
{
    TiXmlElement* element = xmlAppendElement(&parent, "Achievement");
    // Written as "1" or "0" because readProgress takes these flags back as numbers.
    element->SetAttribute("done", done ? "1" : "0");
    element->SetAttribute("animationComplete", notified ? "1" : "0");
    element->SetAttribute("openfeintid", id.c_str());
    element->SetAttribute("dt", std::to_string(delay).c_str());
}

std::string Achievement::getShownImage() const
{
    return done ? image : std::string(kLockImage);
}
