#include "online/OnlineClasses.h"

#include "core/Factory.h"
#include "online/NotificationWidget.h"
#include "online/RemoteNotificationHandlers.h"

void registerOnlineClasses()
{
    IM_FACTORY_REGISTER("Notification", NotificationWidget);
    registerRemoteNotificationHandlers();
}
