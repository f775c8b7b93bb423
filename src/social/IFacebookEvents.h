#pragma once

#include "core/EventListener.h"

#include <cstdint>
#include <string>

// Chooses which game events become the social network's app events and
// computes their values; the logging itself is the subclass's. Runs on the
// thread that sends each event ("event_application_launch" comes from the
// set-up thread). The element milestone ("amount_facebook_element") and the
// one-time flag ("social_net_fb_id_done") live in the configuration.
class IFacebookEvents : public EventListener {
public:
    IFacebookEvents();
    ~IFacebookEvents() override = default;

    bool onEvent(const Event& event) override;

    virtual void logTutorialCompleted() = 0;
    virtual void logPurchase(const std::string& productId, float value) = 0;
    virtual void logAddedToWishlist(const std::string& productId, float value) = 0;
    virtual void logRegistrationCompleted() = 0;
    virtual void logAddedToCart(const std::string& itemName, float value) = 0;
    virtual void logContentViewed(const std::string& text, const std::string& kind, uint32_t amount) = 0;
    virtual void logSearched() = 0;
    virtual void logLevelAchieved(int elements) = 0;
    virtual void activateApp() = 0;
    virtual void logNamedEvent(const std::string& name, const std::string& user) = 0;

protected:
    // The opened elements of the main package chain up to the package to play
    // (start elements not counted).
    virtual uint64_t openedMainChainElements() const;

private:
    // The product's price from "price_" + id, in whole units.
    static float priceOf(const std::string& productId);
    void logMilestones();
    void logOneTimeNamedEvent();
};
