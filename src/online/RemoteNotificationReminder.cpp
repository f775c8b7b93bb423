/*
 * Marks a reminder as finished at once, without reading its arguments.
 */
#include "online/RemoteNotificationReminder.h"

void RemoteNotificationReminder::handle(const std::string&, const std::string&)
{
    setFinished(true);
}
