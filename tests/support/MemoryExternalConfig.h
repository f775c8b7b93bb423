#pragma once

#include "core/ExternalConfig.h"

#include <map>
#include <string>

// An in-memory platform settings store for tests. It manages the keys given
// at construction (with their starting values) and counts the notifications.
class MemoryExternalConfig : public ExternalConfig {
public:
    // The four keys of the platform store with their defaults.
    MemoryExternalConfig();
    explicit MemoryExternalConfig(std::map<std::string, std::string> managed);

    void onLoaded() override { ++loadedCount; }
    void synchronize() override { ++synchronizeCount; }
    bool hasKey(const std::string& key) override { return values.count(key) > 0; }
    void setString(const std::string& key, const std::string& value) override;
    std::string getString(const std::string& key) override;
    void setBool(const std::string& key, bool value) override { setString(key, value ? "1" : "0"); }
    bool getBool(const std::string& key) override { return getString(key) == "1"; }

    std::map<std::string, std::string> values;
    int loadedCount = 0;
    int synchronizeCount = 0;
};
