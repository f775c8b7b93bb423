#pragma once

#include <string>

// The platform settings store: a few configuration keys live there instead of
// in the configuration files. While one is installed, Config reads and writes
// the keys it manages through it only.
class ExternalConfig {
public:
    virtual ~ExternalConfig();
    // Told at the end of every Config::load.
    virtual void onLoaded() = 0;
    // Told at the end of every Config::save: flush the values to the platform.
    virtual void synchronize() = 0;
    // True for the keys the store manages.
    virtual bool hasKey(const std::string& key) = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;
    virtual std::string getString(const std::string& key) = 0;
    virtual void setBool(const std::string& key, bool value) = 0;
    virtual bool getBool(const std::string& key) = 0;
};
