#pragma once

#include "ofxiPhoneAlertsListener.h"

#include <vector>

// Passes every alert to its listeners in the order they were added. The
// listeners are not owned.
class ofxiPhoneAlertsHandler : public ofxiPhoneAlertsListener {
public:
    void addListener(ofxiPhoneAlertsListener* listener);
    void removeListener(ofxiPhoneAlertsListener* listener);

    void lostFocus() override;
    void gotFocus() override;
    void memoryWarning() override;
    void deviceOrientationChanged(int orientation) override;
    void launchedWithURL(const std::string& url, const std::string& sourceApp) override;
    void deviceTokenReceived(const std::string& token) override;
    void launchNotification(const std::string& payload) override;
    void queueRemoteNotification(const std::string& payload) override;

private:
    std::vector<ofxiPhoneAlertsListener*> listeners_;
};

// The process-wide handler.
extern ofxiPhoneAlertsHandler ofxiPhoneAlerts;
