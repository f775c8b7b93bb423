/*
 * Turns game events into ad calls on adapters kept in a map by network name. `onEvent` is the
 * entrance: the first configuration update runs `initialise`, which creates the adapters and
 * subscribes to the other events. From then on returns and layout changes go through the rule
 * checks before an automatic video or an interstitial starts, while clicks lead straight to
 * `showVideo`. The rules read the configuration at each check; automatic videos are spaced by a
 * stored time of the last show, interstitials by a count of reactions.
 */
#include "ads/IOSAdvertisementManager.h"

#include "ads/AdPresenceRequest.h"
#include "ads/IOSAdvertisementManagerAddon.h"
#include "ads/IOSAdvertiser.h"
#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Device.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/Factory.h"
#include "core/Json.h"
#include "core/Trace.h"
#include "model/GameFlow.h"
#include "screens/ScreenServices.h"
#include "ui/Layout.h"

namespace {

constexpr const char* kVideoNetwork = "heyzap";
constexpr const char* kChestTag = "chest_bonus_for_ad";
constexpr const char* kAddonName = "ios_advertisement_manager_addon";

IOSAdvertisementManager* gManager = nullptr;

// Handed to the device as a plain function, so it looks up the installed manager at each call and
// answers no when there is none.
bool anyVideoAnswer()
{
    return gManager != nullptr && gManager->isAnyVideoAvailable();
}

bool linkAnswer(const std::string& name)
{
    return gManager != nullptr && gManager->handleLink(name);
}

bool isFreeGameType(int type)
{
    return type == Device::GAME_TYPE_FREE || type == Device::GAME_TYPE_F2P;
}

// Without a device the type counts as debug, which the two video rules refuse but
// `interstitialsAllowed` accepts.
int gameType()
{
    Device* device = Device::instance();
    return device != nullptr ? device->getGameType() : Device::GAME_TYPE_DEBUG;
}


// A stored time or length in seconds, as a signed number for differences.
int64_t seconds(const Config& config, const std::string& key)
{
    // A value above INT64_MAX would turn negative in the cast, so it is capped.
    uint64_t value = config.getUInt(key);
    return value > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(value);
}

// Whether at least `length` seconds passed from `since` to `now` (both not
// negative); a time in the future has not passed.
bool passed(int64_t now, int64_t since, int64_t length)
{
    // Subtracting avoids the overflow that `since + length` could have with a capped value. The
    // limit itself counts as passed: with since 100 and length 30, 129 is too early and 130 is
    // enough.
    return now - since >= length;
}

} // namespace

IOSAdvertisementManager::IOSAdvertisementManager()
{
    // Until `initialise` runs this is the only event subscribed to.
    subscribe(kEventConfigFileUpdate);
}

IOSAdvertisementManager::~IOSAdvertisementManager()
{
    unsubscribeAll();
    // Removed only when still installed, so that a manager put in its place stays; this comes
    // before the adapters go, as the device's questions are answered from them.
    if (gManager == this)
        install(nullptr);
    advertisers_.clear();
    addon_.reset();
}

IOSAdvertisementManager* IOSAdvertisementManager::instance()
{
    return gManager;
}

void IOSAdvertisementManager::install(IOSAdvertisementManager* manager)
{
    gManager = manager;
    Device::setVideoReadyAnswer(manager != nullptr ? &anyVideoAnswer : nullptr);
    Device::setLinkHandler(manager != nullptr ? &linkAnswer : nullptr);
}

void IOSAdvertisementManager::initialise()
{
    Config* config = ScreenServices::config();
    // With no show stored yet, the timeout starts now; otherwise the difference from zero would
    // exceed an ordinary timeout and let an ad through at once.
    if (config != nullptr && config->getUInt(cfgkey::social_net_last_ad_show) == 0)
        storeLastShow();
    // Must be set before the calls below, since `addAdvertiser` returns early without it.
    initialised_ = true;
    addAdvertiser(kVideoNetwork, true);
    addAdvertiser("supersonic", false);
    addAdvertiser("nativex", false);
    for (const std::string* name : {&kEventApplicationReturn, &kEventLayoutDidChange, &kEventReturnToGameFromReaction,
                                    &kEventLastAdShow, &kEventAdAction, &kEventAdPresenceRequest, &kEventAdHintClicked,
                                    &kEventAdGlowClicked, &kEventAdChestClicked, &kEventAdShowDebug})
        subscribe(*name);
    reactionCount_ = 0;
    subscribe(kEventElementReaction);
    subscribe(kEventElementReactionFailed);
    addon_.reset(im::Factory::create<IOSAdvertisementManagerAddon>(kAddonName));
}

void IOSAdvertisementManager::addAdvertiser(const std::string& name, bool videoSource)
{
    if (!initialised_ || name.empty())
        return;
    auto found = advertisers_.find(name);
    if (found != advertisers_.end()) {
        // A repeated call can only raise the video flag: passing false leaves an earlier true in
        // place.
        if (videoSource)
            found->second->setVideoSource(true);
        found->second->fetch();
        return;
    }
    std::unique_ptr<IOSAdvertiser> advertiser(im::Factory::create<IOSAdvertiser>(name));
    if (advertiser == nullptr)
        return;
    Trace::write("ad", "adapter " + name + " created");
    // The plain pointer is taken before the move empties `advertiser`; the adapter is in the map
    // before `start`, so a lookup by name already finds it then.
    IOSAdvertiser* added = advertiser.get();
    advertisers_.emplace(name, std::move(advertiser));
    added->start();
    added->setVideoSource(videoSource);
    added->fetch();
}

IOSAdvertiser* IOSAdvertisementManager::getAdvertiser(const std::string& name) const
{
    auto found = advertisers_.find(name);
    return found != advertisers_.end() ? found->second.get() : nullptr;
}

std::vector<std::string> IOSAdvertisementManager::getAdvertiserNames() const
{
    std::vector<std::string> names;
    for (const auto& entry : advertisers_)
        names.push_back(entry.first);
    return names;
}

bool IOSAdvertisementManager::isOfferWallAvailable(const std::string& name)
{
    IOSAdvertiser* advertiser = getAdvertiser(name);
    return advertiser != nullptr && advertiser->isOfferWallAvailable();
}

void IOSAdvertisementManager::showOfferWall(const std::string& name)
{
    if (IOSAdvertiser* advertiser = getAdvertiser(name))
        advertiser->showOfferWall();
}

int IOSAdvertisementManager::pendingReward(const std::string& name, bool& active)
{
    // Cleared first, so an unknown network reports no active reward along with the 0.
    active = false;
    IOSAdvertiser* advertiser = getAdvertiser(name);
    return advertiser != nullptr ? advertiser->pendingReward(active) : 0;
}

void IOSAdvertisementManager::consumeReward(const std::string& name)
{
    if (IOSAdvertiser* advertiser = getAdvertiser(name))
        advertiser->consumeReward();
}

void IOSAdvertisementManager::showVideo(const std::string& name, const std::string& tag)
{
    if (IOSAdvertiser* advertiser = getAdvertiser(name))
        advertiser->showVideo(tag);
    sendNamedEvent(kEventAdsButtonPress, EventValue(), EventValue(tag));
}

bool IOSAdvertisementManager::isAnyVideoAvailable()
{
    // Adapters are asked in name order up to the first yes; one that has not started is passed
    // over.
    for (const auto& entry : advertisers_)
        if (entry.second->isStarted() && entry.second->isVideoAvailable())
            return true;
    return false;
}

void IOSAdvertisementManager::resume()
{
    // There are no adapters to restart yet, so the call is remembered and made good by the
    // configuration update that initialises the manager.
    if (!initialised_) {
        restartPending_ = true;
        return;
    }
    for (const auto& entry : advertisers_)
        entry.second->restart();
    restartPending_ = false;
}

bool IOSAdvertisementManager::handleLink(const std::string& /*name*/)
{
    return false;
}

bool IOSAdvertisementManager::onEvent(const Event& event)
{
    const std::string& name = event.name;
    if (name == kEventConfigFileUpdate) {
        if (!initialised_)
            initialise();
        if (restartPending_)
            resume();
        return false;
    }
    if (!initialised_)
        return false;
    if (name == kEventElementReaction) {
        countReaction();
    } else if (name == kEventElementReactionFailed) {
        // A failed reaction both counts and may bring the interstitial; a successful one only
        // counts.
        countReaction();
        tryReactionInterstitial();
    } else if (name == kEventApplicationReturn) {
        if (allowsReturnAd())
            showAutomaticVideo();
    } else if (name == kEventReturnToGameFromReaction) {
        if (allowsReactionReturnAd())
            showAutomaticVideo();
    } else if (name == kEventLayoutDidChange) {
        onLayoutChanged(event);
    } else if (name == kEventLastAdShow) {
        storeLastShow();
    } else if (name == kEventAdPresenceRequest) {
        AdPresenceRequest* request = event.data.object<AdPresenceRequest>();
        if (request == nullptr)
            return false;
        // The answer is written into the sender's request before the response event carries the
        // same object on.
        request->available = isAnyVideoAvailable();
        sendNamedEvent(kEventAdPresenceResponse, EventValue(), EventValue(request));
        return true;
    } else if (name == kEventAdChestClicked) {
        showVideo(kVideoNetwork, kChestTag);
    } else if (name == kEventAdAction) {
        showVideo(kVideoNetwork, std::string());
    } else if (name == kEventAdHintClicked || name == kEventAdGlowClicked) {
        const char* tag = event.data.text();
        showVideo(kVideoNetwork, tag != nullptr ? tag : "");
    } else if (name == kEventAdShowDebug) {
        for (const auto& entry : advertisers_)
            entry.second->showDebug();
    }
    return false;
}

void IOSAdvertisementManager::showAutomaticVideo()
{
    showVideo(kVideoNetwork, std::string());
    // The time is stored after each attempt, whether or not a video appeared, so the timeout also
    // spaces attempts.
    storeLastShow();
}

void IOSAdvertisementManager::storeLastShow()
{
    // A negative time is stored as 0, because the unsigned cast would make it a huge future time
    // and block the rules.
    if (Config* config = ScreenServices::config())
        config->setUInt(cfgkey::social_net_last_ad_show,
                        static_cast<uint64_t>(std::max<int64_t>(ScreenServices::currentTime(), 0)));
}

void IOSAdvertisementManager::onLayoutChanged(const Event& event)
{
    // Forgetting the name means the next layout is not taken for a return from a known one.
    const Layout* layout = event.data.object<Layout>();
    if (layout == nullptr) {
        currentLayoutName_.clear();
        return;
    }
    const std::string& next = layout->getLayoutName();
    // Counts as a return when a known layout other than "MainMenu" gives way to one whose name
    // starts with "PlayMenu". The first layout after start has no predecessor and brings no ad.
    if (!currentLayoutName_.empty() && currentLayoutName_ != "MainMenu" && next.rfind("PlayMenu", 0) == 0 &&
        allowsReturnAd())
        showAutomaticVideo();
    if (next.rfind("Groups", 0) == 0)
        tryReactionInterstitial();
    // Updated last, as the check above needs the previous name.
    currentLayoutName_ = next;
}

// The text is a JSON array of pairs: "[[5,10],[20,30]]" gives (5,10) and (20,30). Anything but an
// array gives no ranges, and a pair with a null end is skipped.
std::vector<std::pair<int64_t, int64_t>> IOSAdvertisementManager::parseRanges(const std::string& text)
{
    std::vector<std::pair<int64_t, int64_t>> ranges;
    Json document(text);
    JsonNode root = document.root();
    if (root.isNull() || !root.isArray())
        return ranges;
    for (int i = 0; i < root.childCount(); ++i) {
        JsonNode range = root.at(i);
        JsonNode low = range.at(0);
        JsonNode high = range.at(1);
        if (low.isNullValue() || high.isNullValue())
            continue;
        ranges.emplace_back(low.asInt(), high.asInt());
    }
    return ranges;
}

int64_t IOSAdvertisementManager::openedElements() const
{
    // A counter that was set takes precedence; without one, a missing game flow counts as 0 opened
    // elements.
    if (openedCounter_)
        return openedCounter_();
    GameFlow* flow = ScreenServices::gameFlow();
    return flow != nullptr ? static_cast<int64_t>(flow->countMainChainElements(std::string(), true).first) : 0;
}

// Both callers have checked that the configuration exists, which the dereference here relies on.
// The wait after a purchase press and the one after the last ad must both be over.
bool IOSAdvertisementManager::timeRulesAllow() const
{
    const Config& config = *ScreenServices::config();
    const int64_t now = ScreenServices::currentTime();
    if (!passed(now, seconds(config, cfgkey::inapp_pressed), seconds(config, cfgkey::inapp_pressed_ad_time)))
        return false;
    return config.getBool(cfgkey::ad_enabled) &&
           passed(now, seconds(config, cfgkey::social_net_last_ad_show),
                  seconds(config, cfgkey::social_net_last_ad_show_timeout));
}

bool IOSAdvertisementManager::allowsReturnAd() const
{
    Config* config = ScreenServices::config();
    if (ScreenServices::instance() == nullptr || config == nullptr)
        return false;
    // The order decides: this option passes even in a game that is not free, `ad_forced` passes
    // only in a free one, and both outrank a purchase.
    if (config->getBool(cfgkey::options_2816))
        return true;
    if (!isFreeGameType(gameType()))
        return false;
    if (config->getBool(cfgkey::ad_forced))
        return true;
    if (config->getBool(cfgkey::ad_inapp_bought))
        return false;
    const int64_t opened = openedElements();
    // Both ends are included, so (5,10) admits 5 and 10; an empty list of ranges refuses.
    bool inRange = false;
    for (const auto& range : parseRanges(config->getString(cfgkey::ad_show_ranges)))
        inRange = inRange || (range.first <= opened && opened <= range.second);
    if (!inRange)
        return false;
    return timeRulesAllow();
}

bool IOSAdvertisementManager::allowsReactionReturnAd() const
{
    Config* config = ScreenServices::config();
    // Unlike in `allowsReturnAd`, the game type is checked before both overriding options.
    if (ScreenServices::instance() == nullptr || config == nullptr || !isFreeGameType(gameType()))
        return false;
    if (config->getBool(cfgkey::ad_forced) || config->getBool(cfgkey::options_2816))
        return true;
    if (config->getBool(cfgkey::ad_inapp_bought))
        return false;
    const int64_t opened = openedElements();
    // Leaves 16 to 28 opened elements: 15 and 29 are refused.
    if (opened <= 15 || opened > 28)
        return false;
    return timeRulesAllow();
}

bool IOSAdvertisementManager::interstitialsAllowed() const
{
    Config* config = ScreenServices::config();
    // Only the paid type is excluded here, and no waiting time applies; the reaction count does
    // the spacing.
    return ScreenServices::instance() != nullptr && config != nullptr && !config->getBool(cfgkey::ad_inapp_bought) &&
           config->getBool(cfgkey::ad_enabled) && gameType() != Device::GAME_TYPE_PAID;
}

void IOSAdvertisementManager::countReaction()
{
    // Reactions made while interstitials are not allowed are not counted later.
    if (interstitialsAllowed())
        ++reactionCount_;
}

void IOSAdvertisementManager::tryReactionInterstitial()
{
    if (!interstitialsAllowed())
        return;
    const uint64_t threshold = ScreenServices::config()->getUInt(cfgkey::social_net_ad_interstitial_reaction_count);
    IOSAdvertiser* advertiser = getAdvertiser(kVideoNetwork);
    // With a threshold of 3, two successes and a failure reach it, and the failure tries the show.
    // If no interstitial is ready the count stays, so the next failed reaction or "Groups" layout
    // tries again.
    if (reactionCount_ < threshold || advertiser == nullptr || !advertiser->isInterstitialAvailable())
        return;
    advertiser->showInterstitial();
    reactionCount_ = 0;
}
