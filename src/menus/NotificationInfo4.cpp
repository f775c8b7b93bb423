/*
 * Adds three values to the plain notification through the base helpers, which pair them with
 * "Val1" to "Val3" by their order.
 */
#include "menus/NotificationInfo4.h"

std::string NotificationInfo4::getText() const
{
    return formatWithValues({&value1_, &value2_, &value3_});
}

bool NotificationInfo4::save(TiXmlNode* node)
{
    return saveFields(node, {&value1_, &value2_, &value3_}) != nullptr;
}

bool NotificationInfo4::load(const TiXmlElement* element)
{
    loadFields(element, {&value1_, &value2_, &value3_});
    return true;
}

std::string NotificationInfo4::getTagName() const
{
    return "Notification4";
}
