/*
 * Links an offer-wall client, its delegate and a reward record. start() gives the delegate the
 * record, the delegate's connection flags then decide whether the wall and the credit can be used,
 * and consumeReward() grants what has gathered. The record is loaded again before each use, so
 * credit saved elsewhere is seen.
 */
#include "ads/IOSNativeX.h"

#include "ads/OfferWallClients.h"
#include "core/Device.h"
#include "platform/host/BundleInfo.h"

#include <algorithm>
#include <cstdint>
#include <limits>

IOSNativeX::IOSNativeX() : client_(OfferWallClients::make("nativex", true)), delegate_(client_.get()) {}

IOSNativeX::~IOSNativeX()
{
    // The delegate is declared after the client and so destroyed before it; the client must not
    // keep a pointer to it.
    client_->setDelegate(nullptr);
}

void IOSNativeX::start()
{
    if (started_)
        return;
    const std::string appId = BundleInfo::mainDottedText("Advertisement.NativeX.AppID");
    const std::string title = BundleInfo::mainDottedText("Advertisement.NativeX.AppTitle");
    if (appId.empty() || title.empty())
        return;
    // Both settings are present by now; the record needs its key before it is first loaded.
    rewarder_.setConfigKey("social_net_ad_nativex");
    delegate_.rewarder = &rewarder_;
    client_->setDelegate(&delegate_);
    Device* device = Device::instance();
    client_->start(appId, device != nullptr ? device->getUDID() : std::string());
    started_ = true;
}

void IOSNativeX::restart()
{
    // Cleared so that start() runs in full again instead of returning at its guard.
    started_ = false;
    start();
}

void IOSNativeX::fetch()
{
    client_->fetch(kPlacement);
}

bool IOSNativeX::isOfferWallAvailable()
{
    return started_ && delegate_.isInitialized && delegate_.isOfferWallAvailable &&
           (client_->isReady(kPlacement) || client_->isReady(kFallbackPlacement));
}

void IOSNativeX::showOfferWall()
{
    if (!isOfferWallAvailable())
        return;
    rewarder_.load();
    rewarder_.setActive(true);
    rewarder_.save();
    if (client_->isReady(kPlacement))
        client_->show(kPlacement);
}

int IOSNativeX::pendingReward(bool& active)
{
    active = false;
    if (!started_ || !delegate_.isInitialized)
        return 0;
    rewarder_.load();
    active = rewarder_.isActive();
    return rewarder_.getTemp();
}

void IOSNativeX::consumeReward()
{
    if (!started_ || !delegate_.isInitialized)
        return;
    grantPending(rewarder_);
}
