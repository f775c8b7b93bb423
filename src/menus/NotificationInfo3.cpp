/*
 * Adds two values to the plain notification, passing their addresses to the base helpers that
 * format, save and load.
 */
#include "menus/NotificationInfo3.h"

#include <utility>

NotificationInfo3::NotificationInfo3(const std::string& messageKey, std::string value1, std::string value2,
                                     const std::string& icon, const std::string& clickCmd,
                                     const std::string& clickParam, const std::string& clickHandler)
    : NotificationInfo(messageKey, icon, clickCmd, clickParam, clickHandler), value1_(std::move(value1)),
      value2_(std::move(value2))
{
}

std::string NotificationInfo3::getText() const
{
    return formatWithValues({&value1_, &value2_});
}

bool NotificationInfo3::save(TiXmlNode* node)
{
    return saveFields(node, {&value1_, &value2_}) != nullptr;
}

bool NotificationInfo3::load(const TiXmlElement* element)
{
    // The order must match the one in save: position alone makes value1_ "Val1" and value2_
    // "Val2", so swapping them here would exchange the texts of saved entries.
    loadFields(element, {&value1_, &value2_});
    return true;
}

std::string NotificationInfo3::getTagName() const
{
    return "Notification3";
}
