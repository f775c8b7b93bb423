/*
 * Passes application events such as focus changes, memory warnings and notifications to the
 * registered listeners in the order they were added. The list holds plain pointers and never
 * deletes them, so a listener must be removed before it is destroyed.
 */
#include "ofxiPhoneAlertsHandler.h"

#include <algorithm>

ofxiPhoneAlertsHandler ofxiPhoneAlerts;

void ofxiPhoneAlertsHandler::addListener(ofxiPhoneAlertsListener* listener)
{
    // Null is dropped here because the event loops call through each entry unchecked. A listener
    // added twice gets each event twice.
    if (listener != nullptr)
        listeners_.push_back(listener);
}

void ofxiPhoneAlertsHandler::removeListener(ofxiPhoneAlertsListener* listener)
{
    // Takes out every entry for this listener, even after a double add; an unknown one changes
    // nothing.
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void ofxiPhoneAlertsHandler::lostFocus()
{
    // A listener must not add or remove listeners from inside a callback, as that can invalidate
    // the running loop.
    for (ofxiPhoneAlertsListener* l : listeners_)
        l->lostFocus();
}

void ofxiPhoneAlertsHandler::gotFocus()
{
    for (ofxiPhoneAlertsListener* l : listeners_)
        l->gotFocus();
}

void ofxiPhoneAlertsHandler::memoryWarning()
{
    for (ofxiPhoneAlertsListener* l : listeners_)
        l->memoryWarning();
}

void ofxiPhoneAlertsHandler::deviceOrientationChanged(int orientation)
{
    for (ofxiPhoneAlertsListener* l : listeners_)
        l->deviceOrientationChanged(orientation);
}

void ofxiPhoneAlertsHandler::launchedWithURL(const std::string& url, const std::string& sourceApp)
{
    for (ofxiPhoneAlertsListener* l : listeners_)
        l->launchedWithURL(url, sourceApp);
}

void ofxiPhoneAlertsHandler::deviceTokenReceived(const std::string& token)
{
    for (ofxiPhoneAlertsListener* l : listeners_)
        l->deviceTokenReceived(token);
}

void ofxiPhoneAlertsHandler::launchNotification(const std::string& payload)
{
    for (ofxiPhoneAlertsListener* l : listeners_)
        l->launchNotification(payload);
}

void ofxiPhoneAlertsHandler::queueRemoteNotification(const std::string& payload)
{
    for (ofxiPhoneAlertsListener* l : listeners_)
        l->queueRemoteNotification(payload);
}
