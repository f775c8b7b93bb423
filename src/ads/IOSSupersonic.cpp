/*
 * Shows an offer wall and fetches its credit over HTTP. A visit is marked active in the reward
 * record when the wall opens; requestReward() then asks the server, and newResponse() stores the
 * credit, ends the visit and tells the bonus handler. A failed request goes through newError() to
 * a timer, whose onTimer() asks again. Replies arrive through a shared listener that forwards to
 * the adapter constructed last, so one adapter at a time is served.
 */
#include "ads/IOSSupersonic.h"

#include "ads/AdManaCost.h"
#include "ads/OfferWallClients.h"
#include "core/BalanceAmount.h"
#include "core/Device.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/Trace.h"
#include "core/SchedulerTime.h"
#include "online/Networking.h"
#include "platform/audio/MusicManager.h"
#include "platform/host/BundleInfo.h"
#include "platform/host/HostStore.h"
#include "resources/ofxHttpResponse.h"
#include "resources/ofxHttpUtils.h"
#include "screens/ScreenServices.h"
#include "utils/ofUtils.h"

#include <algorithm>
#include <cstdint>

namespace {

// Replies reach the live adapter only: a request still running when the
// adapter goes answers nobody.
class SupersonicReplies : public ofxHttpEventListener {
public:
    void newResponse(ofxHttpResponse& response) override
    {
        if (live != nullptr)
            live->newResponse(response);
    }
    void newError(ofxHttpResponse& response) override
    {
        if (live != nullptr)
            live->newError(response);
    }
    IOSSupersonic* live = nullptr;
};

SupersonicReplies& replies()
{
    // Static, so the pointer given to a request stays valid after the adapter that sent it is
    // gone.
    static SupersonicReplies listener;
    return listener;
}

SchedulerTime* scheduler()
{
    ScreenServices* services = ScreenServices::instance();
    return services != nullptr ? services->getScheduler() : nullptr;
}

} // namespace

IOSSupersonic::IOSSupersonic() : client_(OfferWallClients::make("supersonic", false))
{
    replies().live = this;
}

IOSSupersonic::~IOSSupersonic()
{
    // A newer adapter may have taken the place already; its registration must survive this
    // destructor.
    if (replies().live == this)
        replies().live = nullptr;
    // The stored pointer is compared with the current scheduler before use, because a scheduler
    // that has been replaced may no longer exist.
    if (scheduledOn_ != nullptr && scheduledOn_ == scheduler())
        scheduledOn_->cancel(this);
    // The delegate member is destroyed before the client, so the client has to let go of it here.
    client_->setDelegate(nullptr);
}

void IOSSupersonic::start()
{
    if (started_)
        return;
    const std::string key = BundleInfo::mainDottedText("Advertisement.Supersonic.Key");
    if (key.empty())
        return;
    appKey_ = key;
    rewarder_.setConfigKey("social_net_ad_supersonic");
    delegate_.rewarder = &rewarder_;
    delegate_.supersonic = this;
    client_->setDelegate(&delegate_);
    Device* device = Device::instance();
    client_->start(appKey_, device != nullptr ? device->getUDID() : std::string());
    started_ = true;
}

// Does not reconnect the client. It asks the server again only while a visit still awaits its
// credit, and with the shortest wait.
void IOSSupersonic::restart()
{
    rewarder_.load();
    if (!rewarder_.isActive())
        return;
    retrySeconds_ = kFirstRetrySeconds;
    requestReward();
}

bool IOSSupersonic::isOfferWallAvailable()
{
    return started_ && client_->isAvailable();
}

void IOSSupersonic::showOfferWall()
{
    if (!started_)
        return;
    rewarder_.load();
    rewarder_.setActive(true);
    // Saved before the wall opens, so a later restart() finds the visit and asks for its credit.
    rewarder_.save();
    ScreenServices* services = ScreenServices::instance();
    // Switched off for the length of the visit; the delegate switches it on again when the wall
    // closes.
    if (MusicManager* music = services != nullptr ? services->getMusicManager() : nullptr)
        music->setSwitch("supersonic", false);
    client_->show(0);
}

int IOSSupersonic::pendingReward(bool& active)
{
    active = false;
    if (!started_)
        return 0;
    rewarder_.load();
    active = rewarder_.isActive();
    return rewarder_.getTemp();
}

void IOSSupersonic::consumeReward()
{
    if (!started_)
        return;
    grantPending(rewarder_);
}

// newResponse() rebuilds this address to recognise its reply, so it must give the same text as
// long as the device and server settings are unchanged. Adding a time or a random part would make
// every reply look foreign.
std::string IOSSupersonic::rewardUrl() const
{
    ScreenServices* services = ScreenServices::instance();
    Networking* networking = services != nullptr ? services->getNetworking() : nullptr;
    Device* device = Device::instance();
    if (networking == nullptr || networking->getScriptUrl().empty() || device == nullptr)
        return std::string();
    std::string gameType = device->getGameTypeName();
    // Three game types are sent as one: "LITE" becomes "FREE", while a name such as "PAID" goes
    // out unchanged.
    if (gameType == "F2P" || gameType == "LITE" || gameType == "TRIAL")
        gameType = "FREE";
    std::shared_ptr<const BundleInfo> bundle = BundleInfo::main();
    return networking->getScriptUrl() + "?cmd=get_ads_reward&udid=" + device->getUDID() +
           "&platform=" + (bundle != nullptr ? bundle->getString("VTPlatform") : std::string()) +
           "&store=" + device->getStore() + "&game_type=" + gameType + "&game_id=" + device->getGameID() +
           "&ads=supersonic";
}

void IOSSupersonic::requestReward()
{
    const std::string url = rewardUrl();
    if (url.empty())
        return;
    // The address is checked again here (https, or http to the loopback host);
    // the query itself is never logged.
    const std::string refused = HostStore::refusal(url);
    if (!refused.empty()) {
        ofLog(OF_LOG_ERROR, "ads: the reward request was not sent: %s", refused.c_str());
        return;
    }
    httpUtils.addUrl(url, &replies());
}

int IOSSupersonic::parseReward(const std::string& body)
{
    uint64_t credit = 0;
    // The body "25" gives 25. A refused body gives 0, which newResponse() can treat as no credit
    // because a valid credit is at least 1.
    return BalanceAmount::readCredit(body, credit) ? static_cast<int>(credit) : 0;
}

void IOSSupersonic::newResponse(ofxHttpResponse& response)
{
    // Any reply ends the backing off.
    retrySeconds_ = kFirstRetrySeconds;
    // A reply to another address or with another status than 200 leaves the visit active and sets
    // no timer; the next foreground return asks again.
    if (response.url != rewardUrl() || response.status != 200)
        return;
    const int credit = parseReward(response.responseBody);
    if (credit == 0) {
        BalanceAmount::logRefusal("ads", "the offer wall's reward answer", false);
        return;
    }
    rewarder_.load();
    rewarder_.setTemp(credit);
    rewarder_.save();
    rewarder_.setActive(false);
    rewarder_.save();
    Trace::write("ad", "reward supersonic " + std::to_string(credit));
    sendNamedEvent(kEventForceCheckBonus, EventValue(this), EventValue("bonus_supersonic"));
    // Passed by address and gone when this method returns, so a listener must copy what it wants
    // to keep.
    AdManaCost cost{2, credit, "supersonic"};
    sendNamedEvent(kEventAdManaCost, EventValue(), EventValue(&cost));
}

void IOSSupersonic::newError(ofxHttpResponse& response)
{
    // Logged before scheduleRetry() doubles the wait.
    ofLog(OF_LOG_ERROR, "ads: the reward request failed (%s); asked again in %.0f s",
          response.reasonForStatus.c_str(), static_cast<double>(retrySeconds_));
    scheduleRetry();
}

void IOSSupersonic::scheduleRetry()
{
    SchedulerTime* time = scheduler();
    // One timer at a time: a failure while one is pending neither adds another nor lengthens the
    // wait.
    if (time == nullptr || time->timer(this) != nullptr)
        return;
    time->schedule(this, 1, retrySeconds_);
    scheduledOn_ = time;
    // The waits run 15, 30, 60, 120, 240 and 480 s; the next doubling gives 960 and is cut to 600,
    // where it stays.
    retrySeconds_ = std::min(retrySeconds_ * 2.0f, kLongestRetrySeconds);
}

void IOSSupersonic::onTimer(const JTime& /*elapsed*/)
{
    // Forgotten before asking, so that a retry scheduled by the new request is not wiped from the
    // record the destructor relies on.
    scheduledOn_ = nullptr;
    requestReward();
}
