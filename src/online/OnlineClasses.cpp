/*
 * Ties the class names used in the data files to their C++ types and registers the push handlers.
 */
#include "online/OnlineClasses.h"

#include "core/Factory.h"
#include "online/CloudSyncControl.h"
#include "online/NotificationWidget.h"
#include "online/RemoteNotificationHandlers.h"

void registerOnlineClasses()
{
    IM_FACTORY_REGISTER("Notification", NotificationWidget);
    IM_FACTORY_REGISTER("CloudSyncControl", CloudSyncControl);
    registerRemoteNotificationHandlers();
}
