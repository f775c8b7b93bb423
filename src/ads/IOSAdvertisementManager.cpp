#include "ads/IOSAdvertisementManager.h"

#include "ads/AdPresenceRequest.h"
#include "ads/TestRewardedVideo.h"
#include "core/Device.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/Trace.h"
#include "ui/WidgetServices.h"
#include "utils/ofUtils.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr const char* kChestTag = "chest_bonus_for_ad";
constexpr const char* kGlowPrefix = "glow:";

bool startsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

bool videoReadyAnswer()
{
    return IOSAdvertisementManager::instance().isVideoReady();
}

} // namespace

IOSAdvertisementManager::IOSAdvertisementManager() : mode_(modeFromEnvironment())
{
    subscribe(kEventAdPresenceRequest);
    subscribe(kEventAdGlowClicked);
    subscribe(kEventAdChestClicked);
}

IOSAdvertisementManager& IOSAdvertisementManager::instance()
{
    static IOSAdvertisementManager manager;
    return manager;
}

void IOSAdvertisementManager::install()
{
    instance();
    Device::setVideoReadyAnswer(&videoReadyAnswer);
}

// Ads start with the program's set-up: no video before it has finished, nor
// once the program is gone.
bool IOSAdvertisementManager::isVideoReady() const
{
    WidgetServices* services = WidgetServices::instance();
    return mode_ != VideoMode::None && services != nullptr && services->isSetupComplete();
}

IOSAdvertisementManager::VideoMode IOSAdvertisementManager::modeFromEnvironment()
{
    const char* value = std::getenv("ZEMBLE_ORIN_REWARDED_VIDEO");
    if (value == nullptr || *value == '\0' || std::strcmp(value, "ok") == 0)
        return VideoMode::Ok;
    if (std::strcmp(value, "fail") == 0)
        return VideoMode::Fail;
    if (std::strcmp(value, "none") != 0)
        ofLog(OF_LOG_WARNING, "ads: ZEMBLE_ORIN_REWARDED_VIDEO=%s is not ok, fail or none; no video", value);
    return VideoMode::None;
}

bool IOSAdvertisementManager::onEvent(const Event& event)
{
    if (event.name == kEventAdPresenceRequest) {
        AdPresenceRequest* query = event.data.object<AdPresenceRequest>();
        if (query == nullptr)
            return false;
        query->available = isVideoReady();
        sendNamedEvent(kEventAdPresenceResponse, EventValue(this), EventValue(query));
        return true;
    }
    if (event.name == kEventAdGlowClicked) {
        const char* tag = event.data.text();
        if (tag != nullptr)
            playVideo(tag);
        return false;
    }
    if (event.name == kEventAdChestClicked)
        playVideo(kChestTag);
    return false;
}

bool IOSAdvertisementManager::playVideo(const std::string& tag)
{
    if (!isVideoReady())
        return false;
    const bool watched = mode_ == VideoMode::Ok;
    TestRewardedVideo::play(tag, watched, [](const std::string& ended, bool ok) {
        IOSAdvertisementManager::instance().videoEnded(ended, ok);
    });
    return true;
}

void IOSAdvertisementManager::videoEnded(const std::string& tag, bool watched)
{
    Trace::write("ad", "video " + tag + (watched ? " ok" : " failed"));
    if (startsWith(tag, kChestTag)) {
        sendNamedEvent(watched ? kEventAdChestResultOk : kEventAdChestResultFail, EventValue(this), EventValue(tag));
    } else if (startsWith(tag, kGlowPrefix) && watched) {
        sendNamedEvent(kEventAdGlowReturn, EventValue(this), EventValue(tag));
    }
}
