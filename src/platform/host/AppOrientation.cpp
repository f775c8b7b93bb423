/*
 * Settles the orientation from the bundle's keys first and the device last, so a tablet whose
 * platform is "IPHONE" still gets 0.
 */
#include "platform/host/AppOrientation.h"

#include "platform/host/BundleInfo.h"
#include "platform/host/DeviceProfile.h"

int applicationOrientation(const BundleInfo& bundle, const DeviceProfile& profile)
{
    std::string platform = bundle.getString("VTPlatform");
    if (platform == "IPAD")
        return 1;
    if (platform == "IPHONE")
        return 0;
    if (bundle.getBool("VTUniversalOnlyPortrait", false))
        return 0;
    return profile.idiom == DeviceProfile::Idiom::Tablet ? 1 : 0;
}
