/*
 * Holds the process-wide Device, the default answers of its optional operations, and small
 * conversions of game types, codes and price texts. A platform object goes in through
 * `setInstance`, and callers reach it through `instance`, which may be null. Questions that other
 * subsystems must answer go out either through ServiceHooks or through function pointers installed
 * here; while the hooks or the pointer are absent, the answer is false, 0 or the empty text.
 */
#include "core/Device.h"

#include <atomic>

#include "core/FileNames.h"
#include "core/ServiceHooks.h"
#include "core/StringUtils.h"

#include <climits>
#include <cstdint>

namespace {

// The pointer and its ownership flag change only in `setInstance`, with no lock around them.
Device* gDeviceInstance = nullptr;
bool gDeviceInstanceOwned = false;

struct DeviceGameTypeName {
    int value;
    const char* name;
};

// Read in both directions, by `parseGameType` and `gameTypeName`, so a new game type needs its row
// here to be parsed or named.
const DeviceGameTypeName kDeviceGameTypes[] = {
    {Device::GAME_TYPE_DEBUG, "DEBUG"},   {Device::GAME_TYPE_FREE, "FREE"},
    {Device::GAME_TYPE_LITE, "LITE"},     {Device::GAME_TYPE_PAID, "PAID"},
    {Device::GAME_TYPE_TRIAL, "TRIAL"},   {Device::GAME_TYPE_F2P, "F2P"},
    {Device::GAME_TYPE_SPRENT, "SPRENT"}, {Device::GAME_TYPE_FREESPRENT, "FREESPRENT"},
};

} // namespace

bool im::StringLessI::operator()(const std::string& a, const std::string& b) const
{
    return compareNoCase(a, b) < 0;
}

Device::~Device() = default;

Device* Device::instance()
{
    return gDeviceInstance;
}

void Device::setInstance(Device* device)
{
    // Installing the same object again must not delete it, hence the last test. Installing null
    // deletes the old object and leaves `instance` null. The deletion comes before the pointer
    // changes, so during the old object's destructor `instance` still returns that object.
    if (gDeviceInstanceOwned && gDeviceInstance != nullptr && gDeviceInstance != device)
        delete gDeviceInstance;
    gDeviceInstanceOwned = true;
    gDeviceInstance = device;
}

std::string Device::getGameVariant()
{
    return std::string();
}

std::string Device::getShortGameVariant()
{
    return std::string();
}

bool Device::hasVideoAvail()
{
    return true;
}

bool Device::isAchievementSharingReady()
{
    return hasTwitterSupport() || hasFacebookSupport() || hasGooglePlusSupport() || hasSystemShareSupport();
}

void Device::confirmPurchase(const std::string&, const std::string&) {}

Device::ResourceRead Device::readResourceFile(const std::string& path, std::string& out, std::string* why)
{
    if (readResource(path, out))
        return ResourceRead::Read;
    if (why != nullptr)
        *why = "missing";
    return ResourceRead::Missing;
}

void Device::endForUnreadableData(const std::string&, const std::string&) {}

bool Device::hasVibrationSupport()
{
    return false;
}

bool Device::playVideo(const std::string&, VideoPlaybackDelegate*, bool)
{
    return false;
}

void Device::trackPurchase(const std::string&, const std::string&, int) {}

bool Device::handlesExitRequest()
{
    return false;
}

void Device::requestExit() {}

std::string Device::getStore()
{
    return "IOS";
}

std::string Device::queryValue(const std::string& name)
{
    auto found = queries_.find(name);
    if (found == queries_.end())
        return std::string();
    // The query runs on the installed object even when another Device is asked; this one serves
    // only while none is installed.
    Device* target = instance() != nullptr ? instance() : this;
    return found->second(*target);
}

int Device::parseGameType(const std::string& name)
{
    for (const DeviceGameTypeName& type : kDeviceGameTypes) {
        if (type.value != GAME_TYPE_DEBUG && compareNoCase(name, type.name) == 0)
            return type.value;
    }
    // An unknown or empty name ends as DEBUG too, so a caller can't tell a misspelt name from
    // "DEBUG".
    return GAME_TYPE_DEBUG;
}

std::string Device::gameTypeName(int gameType)
{
    for (const DeviceGameTypeName& type : kDeviceGameTypes) {
        // Values are compared whole, not as bit masks: 48 gives "FREESPRENT" although it equals 32
        // + 16, and 3 gives the empty text.
        if (type.value == gameType)
            return type.name;
    }
    return std::string();
}

std::string Device::getGameTypeName()
{
    return gameTypeName(getGameType());
}

std::string Device::getBaseGameTypeName()
{
    return gameTypeName(getBaseGameType());
}

std::string Device::getGameCode(int index)
{
    // Index 0 is a valid entry with an empty code, so its result looks the same as that of an
    // index out of range.
    static const char* const kCodes[] = {"", "zo", "zv", "zp", "zt", "zm", "zb"};
    if (index < 0 || index >= static_cast<int>(sizeof kCodes / sizeof kCodes[0]))
        return std::string();
    return kCodes[index];
}

std::string Device::getRevision()
{
    return "07ea62f";
}

bool Device::isCurrentGameOver()
{
    const ServiceHooks* hooks = ServiceHooks::instance();
    return hooks != nullptr && hooks->isCurrentGameOver();
}

unsigned long Device::getLanguagesCount()
{
    const ServiceHooks* hooks = ServiceHooks::instance();
    return hooks != nullptr ? hooks->getLanguagesCount() : 0;
}

namespace {

// Atomic because any thread may install an answer while another asks. Each reader loads its
// pointer once into a local, so that the null test and the call use the same value even if the
// pointer is replaced in between.
std::atomic<Device::NoAdsInappAnswer> gNoAdsInappAnswer{nullptr};
std::atomic<Device::VideoReadyAnswer> gVideoReadyAnswer{nullptr};
std::atomic<Device::LinkHandler> gLinkHandler{nullptr};

} // namespace

void Device::setNoAdsInappVisibleAnswer(NoAdsInappAnswer answer)
{
    gNoAdsInappAnswer.store(answer);
}

bool Device::isNoAdsInappVisible()
{
    NoAdsInappAnswer answer = gNoAdsInappAnswer.load();
    return answer != nullptr && answer();
}

void Device::setVideoReadyAnswer(VideoReadyAnswer answer)
{
    gVideoReadyAnswer.store(answer);
}

bool Device::isAdVideoReady()
{
    VideoReadyAnswer answer = gVideoReadyAnswer.load();
    return answer != nullptr && answer();
}

void Device::setLinkHandler(LinkHandler handler)
{
    gLinkHandler.store(handler);
}

bool Device::isLinkHandled(const std::string& name)
{
    LinkHandler handler = gLinkHandler.load();
    return handler != nullptr && handler(name);
}

int extractNumber(const Device::InAppItem& item)
{
    return extractNumber(item.price);
}

int extractNumber(const std::string& priceText)
{
    int64_t number = 0;
    for (char c : priceText) {
        // Separators are dropped, not interpreted: "1,234.50" gives 123450, so the result depends
        // on how many decimals the text shows.
        if (c < '0' || c > '9')
            continue;
        number = number * 10 + (c - '0');
        // Checked after each digit, so `number` is at most INT_MAX before the next multiplication
        // and cannot overflow 64 bits. "3000000000" passes the limit at its tenth digit and gives
        // INT_MAX.
        if (number > INT_MAX)
            return INT_MAX;
    }
    return static_cast<int>(number);
}

std::string Device::getLinkFromPlist(const std::string& keyPath)
{
    const ServiceHooks* hooks = ServiceHooks::instance();
    return hooks != nullptr ? hooks->getPlistValue(kLinksPlistFileName, keyPath) : std::string();
}

