#pragma once

// Registers the online classes of the data files (the notification popup
// "Notification") and the push message handlers.
void registerOnlineClasses();
