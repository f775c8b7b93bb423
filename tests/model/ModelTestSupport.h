/*
 * Lets a test read bundled files from a folder of its choice by swapping the global device, and
 * gives the model fixtures' folder.
 */
#pragma once

#include "core/Device.h"
#include "support/BuildPaths.h"
#include "support/BundleDevice.h"

#include <string>

// Installs a BundleDevice over a folder for the life of a test.
class ScopedBundleDevice {
public:
    explicit ScopedBundleDevice(const std::string& root) : device_(new BundleDevice(root))
    {
        Device::setInstance(device_);
    }
    ~ScopedBundleDevice() { Device::setInstance(nullptr); }
    // A copy would clear the global device at its end while the original still relied on it.
    ScopedBundleDevice(const ScopedBundleDevice&) = delete;
    ScopedBundleDevice& operator=(const ScopedBundleDevice&) = delete;

    BundleDevice& device() { return *device_; }

private:
    BundleDevice* device_;
};

inline std::string modelFixtures()
{
    return BuildPaths::fixturesDir() + "/model";
}
