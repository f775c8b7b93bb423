#pragma once

#include <string>

// What the shell tells the application about the platform: focus, memory,
// opened links, the push token and push payloads. Every operation does nothing
// by default.
class ofxiPhoneAlertsListener {
public:
    virtual ~ofxiPhoneAlertsListener() = default;
    virtual void lostFocus() {}
    virtual void gotFocus() {}
    virtual void memoryWarning() {}
    virtual void deviceOrientationChanged(int /*orientation*/) {}
    virtual void launchedWithURL(const std::string& /*url*/, const std::string& /*sourceApp*/) {}
    virtual void deviceTokenReceived(const std::string& /*token*/) {}
    virtual void launchNotification(const std::string& /*payload*/) {}
    virtual void queueRemoteNotification(const std::string& /*payload*/) {}
};
