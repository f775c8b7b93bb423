/*
 * Holds the one device profile in force for the process and builds the two presets it can be
 * chosen from. current() and setCurrent() copy whole profiles under one mutex, so a reader cannot
 * see a half-written one and later edits to its copy change nothing shared.
 */
#include "platform/host/DeviceProfile.h"

#include <cctype>
#include <mutex>
#include <sys/utsname.h>

namespace deviceprofile_detail {

std::string machineName()
{
    struct utsname names;
    if (uname(&names) != 0)
        return std::string();
    return names.machine;
}

std::mutex& profileMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Returns a bare reference, so callers hold profileMutex() while they use it. The tablet preset is
// built on the first call.
DeviceProfile& profileInForce()
{
    static DeviceProfile profile = DeviceProfile::tablet();
    return profile;
}

} // namespace deviceprofile_detail

DeviceProfile DeviceProfile::tablet()
{
    DeviceProfile profile;
    profile.idiom = Idiom::Tablet;
    profile.screenWidth = 1024.0f;
    profile.screenHeight = 768.0f;
    profile.scale = 1.0f;
    profile.model = deviceprofile_detail::machineName();
    return profile;
}

DeviceProfile DeviceProfile::phone()
{
    DeviceProfile profile;
    profile.idiom = Idiom::Phone;
    profile.screenWidth = 320.0f;
    profile.screenHeight = 568.0f;
    profile.scale = 2.0f;
    profile.model = deviceprofile_detail::machineName();
    return profile;
}

bool DeviceProfile::byName(const std::string& name, DeviceProfile& out)
{
    if (name == "tablet") {
        out = tablet();
        return true;
    }
    if (name == "phone") {
        out = phone();
        return true;
    }
    // An unknown name leaves `out` untouched.
    return false;
}

int DeviceProfile::systemMajorVersion() const
{
    int major = 0;
    size_t i = 0;
    while (i < systemVersion.size() && std::isdigit(static_cast<unsigned char>(systemVersion[i]))) {
        // Growth stops at six digits to keep the int from overflowing: "1234567" gives 123456,
        // while the loop still walks over the remaining digits. "10.3" gives 1, then 10, and ends
        // at the dot.
        if (major < 100000)
            major = major * 10 + (systemVersion[i] - '0');
        ++i;
    }
    return major;
}

DeviceProfile DeviceProfile::current()
{
    std::lock_guard<std::mutex> lock(deviceprofile_detail::profileMutex());
    return deviceprofile_detail::profileInForce();
}

void DeviceProfile::setCurrent(const DeviceProfile& profile)
{
    std::lock_guard<std::mutex> lock(deviceprofile_detail::profileMutex());
    deviceprofile_detail::profileInForce() = profile;
}
