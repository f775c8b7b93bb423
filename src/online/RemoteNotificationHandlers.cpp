/*
 * Maps the short and long name of each push message kind to one handler class, so the manager can
 * create it from the message's id: "b" and "bonus" both give a RemoteNotificationBonus.
 */
#include "online/RemoteNotificationHandlers.h"

#include "core/Factory.h"
#include "online/RemoteNotificationBonus.h"
#include "online/RemoteNotificationNews.h"
#include "online/RemoteNotificationReminder.h"

void registerRemoteNotificationHandlers()
{
    IM_FACTORY_REGISTER("remote_notification_r", RemoteNotificationReminder);
    IM_FACTORY_REGISTER("remote_notification_reminder", RemoteNotificationReminder);
    IM_FACTORY_REGISTER("remote_notification_n", RemoteNotificationNews);
    IM_FACTORY_REGISTER("remote_notification_news", RemoteNotificationNews);
    IM_FACTORY_REGISTER("remote_notification_b", RemoteNotificationBonus);
    IM_FACTORY_REGISTER("remote_notification_bonus", RemoteNotificationBonus);
}
