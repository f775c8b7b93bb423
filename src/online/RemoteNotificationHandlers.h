#pragma once

// Registers the three push message handlers under "remote_notification_" and
// each kind's short and long name.
void registerRemoteNotificationHandlers();
