#pragma once

#include "NullDevice.h"

#include <string>
#include <utility>

// A NullDevice whose relative resource paths are read from a bundle folder, as
// the platform reads them from the application bundle; full paths stay as they
// are.
class BundleDevice : public NullDevice {
public:
    explicit BundleDevice(std::string root) : root_(std::move(root)) {}

    bool fileExists(const std::string& path) override { return NullDevice::fileExists(inBundle(path)); }
    bool readResource(const std::string& path, std::string& out) override
    {
        return NullDevice::readResource(inBundle(path), out);
    }

    const std::string& root() const { return root_; }

private:
    std::string inBundle(const std::string& path) const
    {
        return path.empty() || path[0] == '/' ? path : root_ + "/" + path;
    }

    std::string root_;
};
