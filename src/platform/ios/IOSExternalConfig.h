#pragma once

#include <memory>
#include <string>

#include "core/ExternalConfig.h"
#include "platform/host/PlistValue.h"

class HostUserDefaults;

// The platform settings store behind Config: four keys live in the user
// settings file of the documents folder instead of "config.txt", so that they
// survive independently of it. A changed value reaches the file at once.
class IOSExternalConfig : public ExternalConfig {
public:
    explicit IOSExternalConfig(const std::string& documentsFolder);
    ~IOSExternalConfig() override;

    void onLoaded() override;
    void synchronize() override;
    // True exactly for the four registered keys.
    bool hasKey(const std::string& key) override;
    void setString(const std::string& key, const std::string& value) override;
    // The stored or registered value; a flag reads "1" or "0", nothing reads "".
    std::string getString(const std::string& key) override;
    void setBool(const std::string& key, bool value) override;
    bool getBool(const std::string& key) override;

private:
    std::shared_ptr<HostUserDefaults> defaults_;
    PlistDict registered_;
};
