/*
 * Plays videos and interstitials through one mediation client, made in the constructor and kept
 * for the adapter's whole life. showVideo() records that a video runs and under which tag;
 * videoEnded() uses up that record and settles it, with events chosen by the tag or, for an
 * untagged video, with mana and a message box. Readiness is not remembered here: the client is
 * asked each time.
 */
#include "ads/IOSHeyzap.h"

#include "core/BalanceAmount.h"
#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Device.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "platform/host/BundleInfo.h"
#include "platform/host/HouseAdCatalogue.h"
#include "platform/host/HouseMediationClient.h"
#include "screens/ScreenServices.h"
#include "shop/Commodity.h"
#include "utils/ofUtils.h"

namespace {

IOSHeyzap::ClientMaker& clientMaker()
{
    // Built on first use, so a maker can be set at any point of static initialisation.
    static IOSHeyzap::ClientMaker maker;
    return maker;
}

std::unique_ptr<MediationClient> makeClient()
{
    if (clientMaker())
        return clientMaker()();
    ScreenServices* services = ScreenServices::instance();
    return std::make_unique<HouseMediationClient>(
        services != nullptr ? services->getDocumentsPath("host/house_ads.txt") : std::string(),
        HouseAdCatalogue::read(services != nullptr ? services->getDataPath("ads/house_ads.xml") : std::string()));
}

bool startsWith(const std::string& text, const char* prefix)
{
    // Searching backwards from position 0 tests the start of the text alone, without scanning the
    // rest.
    return text.rfind(prefix, 0) == 0;
}

} // namespace

// Affects adapters constructed afterwards; an existing one keeps its client. The maker must return
// a client, as the methods use it without a null check.
void IOSHeyzap::setClientMaker(ClientMaker maker)
{
    clientMaker() = std::move(maker);
}

IOSHeyzap::IOSHeyzap() : videoDelegate_(this), rewardedDelegate_(this), client_(makeClient()) {}

IOSHeyzap::~IOSHeyzap()
{
    // Unhooked first, so nothing the client does while it is destroyed calls back into this
    // adapter.
    client_->setVideoDelegate(nullptr);
    client_->setRewardedVideoDelegate(nullptr);
}

void IOSHeyzap::start()
{
    client_->start(BundleInfo::mainDottedText("Advertisement.Heyzap.PublisherID"));
    client_->setRewardedVideoDelegate(&rewardedDelegate_);
    client_->setVideoDelegate(&videoDelegate_);
}

void IOSHeyzap::fetch()
{
    client_->fetch();
}

bool IOSHeyzap::isStarted()
{
    return client_->isStarted();
}

bool IOSHeyzap::isVideoAvailable()
{
    // Either kind counts, because showVideo() falls back from a rewarded video to a plain one.
    return client_->isVideoAvailable() || client_->isRewardedVideoAvailable();
}

void IOSHeyzap::showVideo(const std::string& tag)
{
    // When neither kind is ready the record stays untouched, so no end is awaited for a video that
    // never ran.
    if (client_->isRewardedVideoAvailable())
        client_->showRewardedVideo(tag);
    else if (client_->isVideoAvailable())
        client_->showVideo(tag);
    else
        return;
    showing_ = true;
    tag_ = tag;
}

void IOSHeyzap::showDebug()
{
    client_->showDebug();
}

bool IOSHeyzap::isInterstitialAvailable()
{
    return client_->isStarted() && client_->isInterstitialAvailable();
}

void IOSHeyzap::showInterstitial()
{
    if (client_->isInterstitialAvailable())
        client_->showInterstitial();
}

void IOSHeyzap::videoEnded()
{
    if (!showing_)
        return;
    // Cleared first: a second completion of the same video pays nothing.
    showing_ = false;
    // The tag is taken out before the events go, so a listener that shows the next video does not
    // have its new tag wiped. The clear() is needed because a moved-from string has no guaranteed
    // content.
    const std::string tag = std::move(tag_);
    tag_.clear();
    if (!tag.empty()) {
        // "glow:3" answers with the glow event, "chest_bonus_for_ad_1" with the chest event, and a
        // tag with neither prefix with the hint event.
        const std::string& answer = startsWith(tag, "glow:")                ? kEventAdGlowReturn
                                    : startsWith(tag, "chest_bonus_for_ad") ? kEventAdChestResultOk
                                                                            : kEventAdHintReturn;
        sendNamedEvent(answer, EventValue(), EventValue(tag));
        sendNamedEvent(kEventAdsButtonCallback, EventValue(), EventValue(tag));
        return;
    }
    ScreenServices* services = ScreenServices::instance();
    Config* config = ScreenServices::config();
    if (services == nullptr || config == nullptr)
        return;
    // The reward reaches the balance: a value that is no amount pays and
    // shows nothing.
    uint64_t stored = 0;
    if (!BalanceAmount::readSetting(cfgkey::count_from_event_ad_mana_cost,
                                    config->getString(cfgkey::count_from_event_ad_mana_cost), stored))
        return;
    const int amount = static_cast<int>(stored);
    Device* device = Device::instance();
    const std::string key =
        device != nullptr && device->getShortGameID() == "zm" ? "MUNT_CAPSULES" : "SHOP_AVAILABLE_MANA";
    const std::string text = ofVAArgsToString("%s + %i ", ScreenServices::text(key).c_str(), amount);
    if (Commodity* mana = ScreenServices::commodity("mana"))
        mana->add(static_cast<uint64_t>(amount), false);
    services->showMessageBox(nullptr, 0, text, "DISMISS", std::string());
    // An amount of 5 is reported as "mana+5", in the place where a tagged video sends its tag.
    const std::string answer = ofVAArgsToString("mana+%i", amount);
    sendNamedEvent(kEventAdsButtonCallback, EventValue(), EventValue(answer));
}

void IOSHeyzap::videoFailed()
{
    // A failure is announced for chest tags alone; other videos fail silently here.
    if (showing_ && startsWith(tag_, "chest_bonus_for_ad"))
        sendNamedEvent(kEventAdChestResultFail, EventValue(), EventValue(tag_));
}
