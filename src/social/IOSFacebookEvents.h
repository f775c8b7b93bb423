#pragma once

#include "resources/ofxHttpEventListener.h"
#include "social/IFacebookEvents.h"

#include <string>

// The app events sent to the social network: each one a POST to the Graph
// base + "<application id>/activities" with "event" = "CUSTOM_APP_EVENTS" and
// "custom_events" = a one-item JSON list ("_eventName", "_valueToSum",
// "fb_content_id" or other parameters), under the network's standard event
// names. Without a Graph address nothing is sent. Answers are not read.
class IOSFacebookEvents : public IFacebookEvents, public ofxHttpEventListener {
public:
    // The application id from the bundle setting "FacebookAppID".
    IOSFacebookEvents();
    explicit IOSFacebookEvents(std::string appId);

    void logTutorialCompleted() override;
    void logPurchase(const std::string& productId, float value) override;
    void logAddedToWishlist(const std::string& productId, float value) override;
    void logRegistrationCompleted() override;
    void logAddedToCart(const std::string& itemName, float value) override;
    void logContentViewed(const std::string& text, const std::string& kind, uint32_t amount) override;
    void logSearched() override;
    void logLevelAchieved(int elements) override;
    void activateApp() override;
    void logNamedEvent(const std::string& name, const std::string& user) override;

    void newResponse(ofxHttpResponse&) override {}
    void newError(ofxHttpResponse&) override {}

    // The one-line JSON list of one event; a parameter with an empty name is left out.
    static std::string eventList(const std::string& eventName, bool withValue, double value,
                                 const std::string& parameter, const std::string& parameterValue);

private:
    void send(const std::string& eventName, bool withValue, double value, const std::string& parameter,
              const std::string& parameterValue);

    std::string appId_;
};
