#include "menus/NotificationInfo.h"

#include "model/GameClock.h"
#include "resources/Localization.h"

#include <utility>

NotificationInfo::NotificationInfo(std::string messageKey, std::string icon, std::string clickCmd,
                                   std::string clickParam, std::string clickHandler)
    : messageKey_(std::move(messageKey)), icon_(std::move(icon)), clickCmd_(std::move(clickCmd)),
      clickParam_(std::move(clickParam)), clickHandler_(std::move(clickHandler))
{
    setTime(GameClock::currentTime());
}

NotificationInfo::NotificationInfo(const NotificationInfo& other)
    : TimeHolder(), messageKey_(other.messageKey_), icon_(other.icon_), clickCmd_(other.clickCmd_),
      clickParam_(other.clickParam_), clickHandler_(other.clickHandler_)
{
    setTime(other.getTime());
}

NotificationInfo& NotificationInfo::operator=(const NotificationInfo& other)
{
    if (this == &other)
        return *this;
    messageKey_ = other.messageKey_;
    icon_ = other.icon_;
    clickCmd_ = other.clickCmd_;
    clickParam_ = other.clickParam_;
    clickHandler_ = other.clickHandler_;
    setTime(other.getTime());
    return *this;
}

NotificationInfo::~NotificationInfo() = default;

std::string NotificationInfo::localized(const std::string& key)
{
    Localization* strings = Localization::instance();
    return strings != nullptr ? strings->getString(key) : key;
}

std::string NotificationInfo::getText() const
{
    return localized(messageKey_);
}
