#include "menus/NotificationMng.h"

void NotificationMng::add(NotificationInfo* notification)
{
    if (notification == nullptr)
        return;
    notifications_.emplace_back(notification);
    ++newInLog_;
}
