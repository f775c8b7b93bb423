/*
 * Keeps the player's state of one element and moves it to and from the save file. The opened state
 * is not stored apart: it is the count being other than 0. Saving and loading handle the fields of
 * this class first and then hand the same XML element to the base record.
 */
#include "model/GameElementInfo.h"

#include "core/XmlUtils.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include <tinyxml.h>

namespace game_element_info_detail {

// The number at the start of the text (0 when it does not begin with one).
int64_t leadingInt64(const char* text)
{
    return text != nullptr ? static_cast<int64_t>(std::strtoll(text, nullptr, 10)) : 0;
}

} // namespace game_element_info_detail

void GameElementInfo::decrementCount()
{
    if (getCount() > 0)
        setCount(getCount() - 1);
}

void GameElementInfo::setOpened(bool opened)
{
    // Opening keeps a higher count: 3 stays 3, while 0 becomes 1.
    setCount(opened ? std::max<int64_t>(1, getCount()) : 0);
}

bool GameElementInfo::save(TiXmlNode* node)
{
    TiXmlElement* element = node != nullptr ? node->ToElement() : nullptr;
    if (element == nullptr)
        return false;
    element->SetValue("Element");
    // Full 64-bit stamps: a 32-bit one wraps in 2038.
    element->SetAttribute("ghost_time", std::to_string(ghostTime_).c_str());
    element->SetAttribute("count", std::to_string(getCount()).c_str());
    element->SetAttribute("initial", initial_);
    xmlAppendBool(xmlAppendElement(element, "Final"), final_);
    xmlAppendBool(xmlAppendElement(element, "HasPair"), hasPair_);
    return LogicElementInfo::save(element);
}

bool GameElementInfo::load(const TiXmlElement* element)
{
    // A missing element counts as success and leaves the fields as they were.
    if (element == nullptr)
        return true;
    ghostTime_ = game_element_info_detail::leadingInt64(element->Attribute("ghost_time"));
    setCount(game_element_info_detail::leadingInt64(element->Attribute("count")));
    initial_ = xmlAttrInt(element, "initial", 0);
    // A missing mark reads as false.
    final_ = xmlTextInt(element->FirstChildElement("Final"), 0) != 0;
    hasPair_ = xmlTextInt(element->FirstChildElement("HasPair"), 0) != 0;
    return LogicElementInfo::load(element);
}
