// Which game events become the social network's app events, with what values:
// element milestones, purchase values, the one-time named event; and the
// event list the network is sent.
#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/EventDispatcher.h"
#include "core/Json.h"
#include "social/IFacebookEvents.h"
#include "social/IOSFacebookEvents.h"
#include "support/NullDevice.h"
#include "support/NullScreenServices.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Turns the app-event calls made by the IFacebookEvents base into short text lines, so the tests
// can compare whole sequences. A test sends a game event by name, the base picks the call and its
// values, and the recorder writes it down. Prices, the milestone reached and the once-sent flag
// live in the fixture's Config, which must be installed before an event is sent. The last test
// needs no recorder: it checks the JSON list that IOSFacebookEvents builds.
class RecordingEvents : public IFacebookEvents {
public:
    uint64_t opened = 0;
    std::vector<std::string> logged;

    void logTutorialCompleted() override { logged.push_back("tutorial"); }
    void logPurchase(const std::string& id, float value) override { logged.push_back("purchase " + id + " " + text(value)); }
    void logAddedToWishlist(const std::string& id, float value) override
    {
        logged.push_back("wishlist " + id + " " + text(value));
    }
    void logRegistrationCompleted() override { logged.push_back("registration"); }
    void logAddedToCart(const std::string& name, float value) override { logged.push_back("cart " + name + text(value)); }
    void logContentViewed(const std::string& t, const std::string& kind, uint32_t amount) override
    {
        logged.push_back("content " + t + ":" + kind + " " + std::to_string(amount));
    }
    void logSearched() override { logged.push_back("searched"); }
    void logLevelAchieved(int elements) override { logged.push_back("level " + std::to_string(elements)); }
    void activateApp() override { logged.push_back("activate"); }
    void logNamedEvent(const std::string& name, const std::string& user) override
    {
        logged.push_back("named " + name + " " + user);
    }

protected:
    // Stands in for the game's progress; a test sets opened before it sends the discovery event.
    uint64_t openedMainChainElements() const override { return opened; }

private:
    // Two fixed decimals keep float noise out of the comparison: 1.99f is written as "1.99".
    static std::string text(float value)
    {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.2f", value);
        return buffer;
    }
};

class FacebookEventsServices : public NullScreenServices {
public:
    Config* getConfig() const override { return config; }
    Config* config = nullptr;
};

// A fixed device id makes the named event predictable: "named f2p U-1".
class UdidDevice : public NullDevice {
public:
    std::string getUDID() override { return "U-1"; }
};

class AppEvents : public ::testing::Test {
protected:
    void SetUp() override
    {
        device_ = new UdidDevice;
        // The named event depends on this game id, and the game type supplies its name, "f2p".
        device_->gameId = "ZembleOrin";
        device_->gameType = Device::GAME_TYPE_F2P;
        Device::setInstance(device_);
        services_.config = &config_;
        ScreenServices::setInstance(&services_);
    }
    void TearDown() override
    {
        ScreenServices::setInstance(nullptr);
        Device::setInstance(nullptr);
    }

    UdidDevice* device_ = nullptr;
    Config config_;
    FacebookEventsServices services_;
};

// With 25 opened, levels 20 and 30 are logged and 30 is remembered. A count of 30 doesn't exceed
// that and logs nothing; 31 does and logs level 40.
TEST_F(AppEvents, ElementMilestonesLogEveryTenPassedAndRememberTheLast)
{
    RecordingEvents events;
    events.opened = 25;
    sendNamedEvent("event_element_discovered");
    EXPECT_EQ(events.logged, (std::vector<std::string>{"level 20", "level 30"}));
    EXPECT_EQ(config_.getUInt("amount_facebook_element"), 30u);
    events.logged.clear();
    events.opened = 30;
    sendNamedEvent("event_element_discovered");
    EXPECT_TRUE(events.logged.empty());
    events.opened = 31;
    sendNamedEvent("event_element_discovered");
    EXPECT_EQ(events.logged, (std::vector<std::string>{"level 40"}));
}

TEST_F(AppEvents, EventsAndTheirValues)
{
    // Prices are stored in hundredths under "price_" plus the item id, so "199" becomes 1.99.
    config_.setString("price_pack_1", "199");
    // The event carries a pointer to this object, which therefore has to live until the cases have
    // run.
    Json purchase(R"({"id":"pack_1"})");
    struct Case {
        const char* what;
        std::function<void()> send;
        std::vector<std::string> logged;
    };
    // A purchase brings its id in a JSON object, a wishlist click as plain text. A purchase
    // without data is still logged, with an empty id and 0.00, hence the two spaces. The int64_t
    // casts select the integer value; a bare 0 could also convert to a pointer.
    const std::vector<Case> cases = {
        {"purchase", [&] { sendNamedEvent("event_inapp_buy", EventValue(), EventValue(&purchase)); },
         {"purchase pack_1 1.99"}},
        {"purchase without data", [] { sendNamedEvent("event_inapp_buy"); }, {"purchase  0.00"}},
        {"wishlist", [] { sendNamedEvent("event_inapp_click", EventValue(), EventValue("pack_1")); },
         {"wishlist pack_1 1.99"}},
        {"facebook connection", [] { sendNamedEvent("event_social_net_connection_success", EventValue(), EventValue("facebook")); },
         {"registration"}},
        {"another network", [] { sendNamedEvent("event_social_net_connection_success", EventValue(), EventValue("twitter")); },
         {}},
        {"market link 1", [] { sendNamedEvent("event_full_market_link_clicked", EventValue(), EventValue(int64_t(1))); },
         {"searched"}},
        {"market link 0", [] { sendNamedEvent("event_full_market_link_clicked", EventValue(), EventValue(int64_t(0))); },
         {}},
        {"market link without data", [] { sendNamedEvent("event_full_market_link_clicked"); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh recorder per case listens from its construction, so it has to exist before the
        // send.
        RecordingEvents events;
        c.send();
        EXPECT_EQ(events.logged, c.logged);
    }
}

TEST_F(AppEvents, TheNamedEventGoesOncePerInstallationAndOnlyForThisGame)
{
    {
        // The inner block ends this recorder's life before the second one starts, so the two don't
        // both react to the later launch.
        RecordingEvents events;
        sendNamedEvent("event_application_launch");
        sendNamedEvent("event_application_launch");
        // Both launches log "activate"; the named event comes after the first alone, and the
        // stored flag holds it back on the second.
        EXPECT_EQ(events.logged, (std::vector<std::string>{"activate", "named f2p U-1", "activate"}));
        EXPECT_TRUE(config_.getBool(cfgkey::social_net_fb_id_done));
    }
    // With the flag reset, the different game id is the one thing left that can hold the named
    // event back. The flag must then stay unset.
    config_.setInt(cfgkey::social_net_fb_id_done, 0);
    device_->gameId = "OtherGame";
    RecordingEvents other;
    sendNamedEvent("event_application_launch");
    EXPECT_EQ(other.logged, (std::vector<std::string>{"activate"}));
    EXPECT_FALSE(config_.getBool(cfgkey::social_net_fb_id_done));
}

TEST(AppEventList, OneEventWithItsValueAndContent)
{
    // The quotes in the content id must be escaped, or the list would not parse back to the same
    // text.
    Json list(IOSFacebookEvents::eventList("fb_mobile_purchase", true, 1.99, "fb_content_id", "pack \"1\""));
    JsonNode event = list.root().at(0);
    EXPECT_EQ(event.get("_eventName").asString(), "fb_mobile_purchase");
    // The value goes through text and float, so it is compared with a tolerance.
    EXPECT_NEAR(event.get("_valueToSum").asFloat(), 1.99f, 1e-4);
    EXPECT_EQ(event.get("fb_content_id").asString(), "pack \"1\"");
    // The list must stay on one line, here for an event with neither value nor content.
    EXPECT_EQ(IOSFacebookEvents::eventList("fb_mobile_search", false, 0, "", "").find('\n'), std::string::npos);
}

} // namespace
