#include "menus/NotificationMng.h"

void NotificationMng::add(NotificationInfo* notification)
{
    if (notification != nullptr)
        notifications_.emplace_back(notification);
}
