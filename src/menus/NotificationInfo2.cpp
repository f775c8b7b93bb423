/*
 * Adds one value to the plain notification by handing a pointer to it to the base class's text,
 * save and load helpers.
 */
#include "menus/NotificationInfo2.h"

#include <utility>

NotificationInfo2::NotificationInfo2(const std::string& messageKey, std::string value1, const std::string& icon,
                                     const std::string& clickCmd, const std::string& clickParam,
                                     const std::string& clickHandler)
    : NotificationInfo(messageKey, icon, clickCmd, clickParam, clickHandler), value1_(std::move(value1))
{
}

std::string NotificationInfo2::getText() const
{
    return formatWithValues({&value1_});
}

bool NotificationInfo2::save(TiXmlNode* node)
{
    return saveFields(node, {&value1_}) != nullptr;
}

bool NotificationInfo2::load(const TiXmlElement* element)
{
    loadFields(element, {&value1_});
    return true;
}

std::string NotificationInfo2::getTagName() const
{
    // The log's reader picks this class by this exact text; after a change, entries already saved
    // would be skipped.
    return "Notification2";
}
