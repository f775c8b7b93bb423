#include "menus/NotificationInfo2.h"

#include "core/TextFormat.h"

#include <utility>

NotificationInfo2::NotificationInfo2(const std::string& messageKey, std::string value1, const std::string& icon,
                                     const std::string& clickCmd, const std::string& clickParam,
                                     const std::string& clickHandler)
    : NotificationInfo(messageKey, icon, clickCmd, clickParam, clickHandler), value1_(std::move(value1))
{
}

std::string NotificationInfo2::getText() const
{
    return formatText(localized(getMessageKey()), localized(value1_));
}
