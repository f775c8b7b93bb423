#pragma once

class BundleInfo;
class DeviceProfile;

// The application's orientation, 1 landscape or 0 portrait: "VTPlatform"
// "IPAD" is landscape and "IPHONE" portrait; any other platform is portrait
// when "VTUniversalOnlyPortrait" is true, else landscape exactly on a tablet.
int applicationOrientation(const BundleInfo& bundle, const DeviceProfile& profile);
