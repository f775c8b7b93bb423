#include "menus/NotificationInfo.h"

#include <utility>

NotificationInfo::NotificationInfo(std::string messageKey, std::string icon, std::string clickCmd,
                                   std::string clickParam, std::string clickHandler)
    : messageKey_(std::move(messageKey)), icon_(std::move(icon)), clickCmd_(std::move(clickCmd)),
      clickParam_(std::move(clickParam)), clickHandler_(std::move(clickHandler))
{
}

NotificationInfo::~NotificationInfo() = default;
