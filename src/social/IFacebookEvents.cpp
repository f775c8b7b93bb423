/*
 * Translates game events into the social network's app events. The constructor subscribes, onEvent
 * picks the log method by event name and works out its values, and the subclass does the sending.
 * Two results outlive the session in the configuration: the next element milestone and the flag of
 * the one-time event.
 */
#include "social/IFacebookEvents.h"

#include "ads/AdManaCost.h"
#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Device.h"
#include "core/Event.h"
#include "core/Json.h"
#include "model/GameFlow.h"
#include "screens/ScreenServices.h"
#include "shop/Commodity.h"
#include "shop/CommodityInfo.h"

#include <cstring>

namespace ifacebookevents_detail {

const char* const kMilestoneKey = "amount_facebook_element";
constexpr uint64_t kMilestoneStep = 10;

const char* adKindText(int kind)
{
    switch (kind) {
    case 0: return "fullscreen";
    case 1: return "video";
    case 2: return "rewarded";
    default: return "unknown";
    }
}

// Types are matched as whole numbers, not tested bit by bit: 48 has its own word although it
// equals 16 + 32, while 3 gives "unknown".
const char* gameTypeWord(int type)
{
    switch (type) {
    case 0: return "debug";
    case 1: return "free";
    case 2: return "lite";
    case 4: return "paid";
    case 8: return "trial";
    case 16: return "f2p";
    case 32: return "sprent";
    case 48: return "freesprent";
    default: return "unknown";
    }
}

} // namespace ifacebookevents_detail

using namespace ifacebookevents_detail;

IFacebookEvents::IFacebookEvents()
{
    for (const char* name : {"event_tutorial_complete", "event_inapp_buy", "event_inapp_click", "event_shop_item_buy",
                             "event_ad_mana_cost", "event_full_market_link_clicked", "event_element_discovered",
                             "event_social_net_connection_success", "event_application_launch"})
        subscribe(name);
}

float IFacebookEvents::priceOf(const std::string& productId)
{
    Config* config = ScreenServices::config();
    // The setting holds hundredths, so 199 becomes 1.99; without a configuration the price is 0.
    const uint64_t hundredths = config != nullptr ? config->getUInt("price_" + productId) : 0;
    return static_cast<float>(static_cast<double>(hundredths) / 100.0);
}

bool IFacebookEvents::onEvent(const Event& event)
{
    const std::string& name = event.name;
    if (name == "event_tutorial_complete") {
        logTutorialCompleted();
    } else if (name == "event_inapp_buy") {
        Json* json = event.data.json();
        // A purchase is logged even without JSON, then with an empty id; the wishlist branch below
        // needs its text.
        const std::string id = json != nullptr ? json->get("id").asString() : std::string();
        logPurchase(id, priceOf(id));
    } else if (name == "event_inapp_click") {
        if (const char* id = event.data.text())
            logAddedToWishlist(id, priceOf(id));
    } else if (name == "event_social_net_connection_success") {
        const char* network = event.data.text();
        // Compares the first eight characters only, so a longer text starting with "facebook"
        // counts too.
        if (network != nullptr && std::strncmp(network, "facebook", 8) == 0)
            logRegistrationCompleted();
    } else if (name == "event_shop_item_buy") {
        if (Commodity* commodity = event.data.object<Commodity>())
            logAddedToCart(commodity->getName(), static_cast<float>(commodity->getInfo().getPrice()));
    } else if (name == "event_ad_mana_cost") {
        if (const AdManaCost* cost = event.data.object<AdManaCost>())
            logContentViewed(cost->network, adKindText(cost->kind), cost->amount);
    } else if (name == "event_full_market_link_clicked") {
        // The kind is checked before the number is read; only the integer 1 counts as a search.
        if (event.data.kind() == EventValue::Kind::Integer && event.data.integer() == 1)
            logSearched();
    } else if (name == "event_element_discovered") {
        logMilestones();
    } else if (name == "event_application_launch") {
        activateApp();
        logOneTimeNamedEvent();
    }
    return false;
}

uint64_t IFacebookEvents::openedMainChainElements() const
{
    GameFlow* flow = ScreenServices::gameFlow();
    // Without a game flow the count is 0, which reaches no milestone.
    return flow != nullptr ? flow->countMainChainElements(flow->getEpisodeToPlay(), false).first : 0;
}

// Logs each milestone passed since the last call, so a jump in the count loses none. With 10
// stored, a count of 10 logs nothing, while 31 logs 20, 30 and 40 and stores 40.
void IFacebookEvents::logMilestones()
{
    Config* config = ScreenServices::config();
    if (config == nullptr)
        return;
    uint64_t next = config->getUInt(kMilestoneKey);
    // A stored 0 stands for no milestone yet, and counting starts at the first step.
    if (next == 0)
        next = kMilestoneStep;
    const uint64_t count = openedMainChainElements();
    while (count > next) {
        next += kMilestoneStep;
        logLevelAchieved(static_cast<int>(next));
    }
    config->setString(kMilestoneKey, std::to_string(next));
}

void IFacebookEvents::logOneTimeNamedEvent()
{
    Config* config = ScreenServices::config();
    Device* device = Device::instance();
    // The flag is left unset on these early returns, so a later launch tries again.
    if (config == nullptr || device == nullptr || config->getBool(cfgkey::social_net_fb_id_done) ||
        device->getGameID() != "ZembleOrin")
        return;
    const std::string word = gameTypeWord(device->getGameType());
    // Set before the event is logged, so it goes out at most once, whether or not the sending
    // succeeds.
    config->setInt(cfgkey::social_net_fb_id_done, 1);
    logNamedEvent(word, device->getUDID());
}
