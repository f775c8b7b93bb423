/*
 * Answers the game's questions about the device, its identifiers, locale and version from the
 * bundle, the device profile, the settings file and the game's configuration. The constructor
 * prepares the documents folder before the settings, notifications and store that follow, and the
 * destructor first takes the object off the service list. Stored identifiers are settled once per
 * object under once flags, so concurrent callers get the same value. Configuration goes through
 * ServiceHooks, which may not exist yet; reads then give an empty string or act as if the option
 * were off.
 */
#include "platform/ios/iOSDevice.h"

#include <algorithm>
#include <map>

#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/JTime.h"
#include "core/ServiceHooks.h"
#include "core/WriteRegistry.h"
#include "platform/audio/MusicManager.h"
#include "graphics/OGLVertexBuffer.h"
#include "platform/host/AppOrientation.h"
#include "platform/host/BundleInfo.h"
#include "platform/host/DeviceProfile.h"
#include "platform/host/HostFiles.h"
#include "platform/host/HostLocale.h"
#include "platform/host/HostQuitRequest.h"
#include "platform/host/HostRandom.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostNotifications.h"
#include "platform/host/HostServices.h"
#include "platform/host/HostUserDefaults.h"
#include "platform/ios/IOSDeviceDelegate.h"

namespace iosdevice_detail {

// Keys of the settings file that hold the per-install identifiers.
const char* const kVendorIdKey = "device_vendor_id";
const char* const kPersistentIdKey = "device_persistent_id";

// An identifier made only of "0" and "-" (or nothing) counts as none.
std::string unlessAllZero(const std::string& identifier)
{
    return identifier.find_first_not_of("0-") == std::string::npos ? std::string() : identifier;
}

std::string bundleString(const char* key)
{
    return BundleInfo::main()->getString(key);
}

} // namespace iosdevice_detail

iOSDevice::iOSDevice(const std::string& documentsFolder) : documentsFolder_(documentsFolder)
{
    // An empty folder name is allowed: no folder is made and notifications_ stays null, so code
    // using it must expect that.
    if (!documentsFolder_.empty())
        HostFiles::makeFolders(documentsFolder_, 0700);
    // A write that finds the folder deleted makes it again, and every store
    // then writes its whole state; so it is when the walk of the stores finds
    // another folder in its place.
    HostFiles::setDocumentsFolder(documentsFolder_, &WriteRegistry::folderRemade);
    defaults_ = HostUserDefaults::forFolder(documentsFolder_);
    delegate_ = std::make_unique<IOSDeviceDelegate>(this);
    if (!documentsFolder_.empty())
        notifications_ = std::make_unique<HostNotifications>(documentsFolder_, HostClock::wallSeconds());
    setUpStore();
    // Registered last, because the callback holds this and may use the members set up above.
    HostServices::add(this, [this] { serviceStep(); });
    // The rewards service starts here once the advertising subsystem exists.
}

iOSDevice::~iOSDevice()
{
    // Unregistered before any member goes, so the service step cannot run on a half-destroyed
    // device.
    HostServices::remove(this);
    HostFiles::setDocumentsFolder(std::string());
    store_.reset();
    notifications_.reset();
    delegate_.reset();
}

std::string iOSDevice::configString(const std::string& key)
{
    ServiceHooks* hooks = ServiceHooks::instance();
    Config* config = hooks != nullptr ? hooks->getConfig() : nullptr;
    return config != nullptr ? config->getString(key) : std::string();
}

// Without hooks or a configuration the value is dropped and the caller is not told.
void iOSDevice::setConfigString(const std::string& key, const std::string& value)
{
    ServiceHooks* hooks = ServiceHooks::instance();
    Config* config = hooks != nullptr ? hooks->getConfig() : nullptr;
    if (config != nullptr)
        config->setString(key, value);
}

void iOSDevice::setLostFocusType(unsigned value)
{
    if (ServiceHooks* hooks = ServiceHooks::instance())
        hooks->setLostFocusType(value);
}

void iOSDevice::switchMusicForMovie(bool moviePlaying)
{
    // Movies may play one over another: the music waits for the last.
    static int playing = 0;
    // Counted before the null checks below, so the number stays right while no music manager
    // exists. Two starts give 2, the first end gives 1 and returns early, and the second gives 0
    // and lets the music back. The lower bound absorbs an end without a start.
    playing = moviePlaying ? playing + 1 : std::max(playing - 1, 0);
    if (!moviePlaying && playing > 0)
        return;
    ServiceHooks* hooks = ServiceHooks::instance();
    MusicManager* music = hooks != nullptr ? hooks->getMusicManager() : nullptr;
    if (music == nullptr)
        return;
    Config* config = hooks->getConfig();
    // Music returns only if the player's option is on; a missing configuration counts as off.
    music->setMusicEnabled(!moviePlaying && config != nullptr && config->getBool("options_music"));
    music->update(JTime());
}

void iOSDevice::storeSocialToken(const std::string& token)
{
    setConfigString("social_net_FaceBookToken", token);
}

void iOSDevice::exitApplication()
{
    // On a phone the platform never lets an application end itself; on the
    // desktop the player who confirmed the exit box expects the window to close.
    HostQuitRequest::request();
}

std::string iOSDevice::getHardwareAddressId()
{
    // Systems up to version 6 were asked for an identifier derived from the
    // network hardware address. No identifier here is ever derived from a
    // machine fact, so this step gives nothing on every system version.
    return std::string();
}

// Read afresh on each call, unlike the stored identifiers, so a changed profile shows here at once
// but not in a UDID already chosen.
std::string iOSDevice::getAdvertisingId()
{
    return iosdevice_detail::unlessAllZero(DeviceProfile::current().advertisingId);
}

std::string iOSDevice::getVendorId()
{
    // A stored value made only of zeros and dashes comes out empty, which sends getUDID() on to
    // the persistent identifier.
    std::call_once(vendorOnce_, [this] {
        vendorId_ = iosdevice_detail::unlessAllZero(
            defaults_->textOrStore(iosdevice_detail::kVendorIdKey, HostRandom::uuid));
    });
    return vendorId_;
}

std::string iOSDevice::getPersistentId()
{
    // Not filtered for zeros, unlike the vendor identifier, as this is the last candidate
    // getUDID() has.
    std::call_once(persistentOnce_, [this] {
        persistentId_ = defaults_->textOrStore(iosdevice_detail::kPersistentIdKey, HostRandom::uuid);
    });
    return persistentId_;
}

std::string iOSDevice::getUDID()
{
    // The first candidate that is not empty wins and stays for the life of the object. The
    // hardware step is always empty, so an advertising identifier of "0000-0000" leads on to the
    // vendor identifier. The getters called inside use their own once flags; sharing this one
    // would deadlock.
    std::call_once(udidOnce_, [this] {
        if (udid_.empty())
            udid_ = getHardwareAddressId();
        if (udid_.empty())
            udid_ = getAdvertisingId();
        if (udid_.empty())
            udid_ = getVendorId();
        if (udid_.empty())
            udid_ = getPersistentId();
    });
    return udid_;
}

std::string iOSDevice::getPushToken()
{
    ServiceHooks* hooks = ServiceHooks::instance();
    Config* config = hooks != nullptr ? hooks->getConfig() : nullptr;
    return config ? config->getString(cfgkey::social_net_PushToken) : std::string();
}

std::string iOSDevice::getVersion()
{
    return iosdevice_detail::bundleString("CFBundleShortVersionString");
}

std::string iOSDevice::getRegion()
{
    return HostLocale::region();
}

std::string iOSDevice::getPlatform()
{
    std::string platform = iosdevice_detail::bundleString("VTPlatform");
    // Only "UNIVERSAL" is resolved by device; other bundle values pass unchanged. A universal
    // build on a phone with the advanced configuration on gives "IPHONE_DEV".
    if (platform == "UNIVERSAL")
        platform = DeviceProfile::current().idiom == DeviceProfile::Idiom::Phone ? "IPHONE" : "IPAD";
    ServiceHooks* hooks = ServiceHooks::instance();
    Config* config = hooks != nullptr ? hooks->getConfig() : nullptr;
    if (config && config->getBool(cfgkey::internal_advanced_configuration))
        platform += "_DEV";
    return platform;
}

std::string iOSDevice::getGameID()
{
    return iosdevice_detail::bundleString("VTGameID");
}

std::string iOSDevice::getShortGameID()
{
    return iosdevice_detail::bundleString("VTGameShortID");
}

std::string iOSDevice::getGameVariant()
{
    return iosdevice_detail::bundleString("VTGameVariant");
}

std::string iOSDevice::getShortGameVariant()
{
    return iosdevice_detail::bundleString("VTGameShortVariant");
}

std::string iOSDevice::getDeviceDesc()
{
    return DeviceProfile::current().model;
}

// Offsets are cut to half hours: 19800 seconds are 11 halves, giving "5.5", and 20700 gives "5.5"
// as well.
std::string iOSDevice::formatTimeZone(long offsetSeconds)
{
    long halfHours = offsetSeconds / 1800; // truncated toward zero
    long hours = halfHours / 2;
    // Integer division loses the sign between zero and minus one hour. For -1800, halfHours is -1
    // and hours is 0, so the text starts as "-0" and ends as "-0.5".
    std::string text = (halfHours < 0 && hours == 0) ? "-0" : std::to_string(hours);
    // Compared with zero, not one, since the remainder of a negative odd number is -1: -12600
    // seconds give -7 halves and "-3.5".
    if (halfHours % 2 != 0)
        text += ".5";
    return text;
}

std::string iOSDevice::getTimeZone()
{
    return formatTimeZone(HostLocale::utcOffsetSeconds());
}

std::string iOSDevice::getDeviceResolution()
{
    DeviceProfile profile = DeviceProfile::current();
    auto width = static_cast<unsigned long>(profile.screenWidth * profile.scale);
    auto height = static_cast<unsigned long>(profile.screenHeight * profile.scale);
    // Sorting the sides makes the answer independent of how the device is turned. At scale 2, a
    // 768 x 1024 tablet gives "2048x1536" and a 375 x 667 phone "750x1334".
    unsigned long larger = width > height ? width : height;
    unsigned long smaller = width > height ? height : width;
    if (getDeviceType() == DEVICE_TYPE_TABLET)
        return std::to_string(larger) + "x" + std::to_string(smaller);
    return std::to_string(smaller) + "x" + std::to_string(larger);
}

int iOSDevice::getDeviceType()
{
    // Decided by the application's orientation, not by the idiom getPlatform() uses, so the two
    // can disagree.
    return applicationOrientation(*BundleInfo::main(), DeviceProfile::current()) == 1 ? DEVICE_TYPE_TABLET
                                                                                        : DEVICE_TYPE_PHONE;
}

bool iOSDevice::isWaitScreenDisabled()
{
    return BundleInfo::main()->getBool("disableWaitScreen", false);
}

bool iOSDevice::isAchievementSharingReady()
{
    return BundleInfo::main()->getBool("Achievement_Sharing_Ready", true);
}

int iOSDevice::getBaseGameType()
{
    return parseGameType(iosdevice_detail::bundleString("VTGameType"));
}

int iOSDevice::getGameType()
{
    return getBaseGameType();
}

std::string iOSDevice::getDeviceIdsQuery()
{
    // The player identifier is read at the first call and kept, even if the profile changes later.
    std::call_once(gameCenterOnce_, [this] {
        gameCenterId_ = DeviceProfile::current().playerId;
    });
    std::map<std::string, std::string> ids;
    auto add = [&ids](const char* key, const std::string& value) {
        // Empty identifiers are left out, so mac_id does not appear. The map sorts the rest by
        // key: without a player the query reads "adv_id=A&openudid=P&vendor_id=V".
        if (!value.empty())
            ids[key] = value;
    };
    add("gcid", gameCenterId_);
    add("mac_id", getHardwareAddressId());
    add("adv_id", getAdvertisingId());
    add("vendor_id", getVendorId());
    add("openudid", getPersistentId());
    std::string query;
    for (const auto& [key, value] : ids) {
        if (!query.empty())
            query += '&';
        query += key + "=" + value;
    }
    return query;
}

VertexBuffer* iOSDevice::createVertexBuffer(unsigned capacity)
{
    // Callers must expect null for a capacity of zero; otherwise they receive a newly allocated
    // buffer.
    return capacity == 0 ? nullptr : new OGLVertexBuffer(capacity);
}

// Discards the message without reading its arguments.
void iOSDevice::log(const char*, ...) {}
