/*
 * Keeps settings in a map whose keys are fixed at construction.
 */
#include "support/MemoryExternalConfig.h"

MemoryExternalConfig::MemoryExternalConfig()
    : MemoryExternalConfig({{"options_language", "AUTO"},
                            {"options_notifications", "1"},
                            {"social_net_PushToken", ""},
                            {"options_2816", "0"}})
{
}

MemoryExternalConfig::MemoryExternalConfig(std::map<std::string, std::string> managed) : values(std::move(managed)) {}

void MemoryExternalConfig::setString(const std::string& key, const std::string& value)
{
    // A key that was not given at construction is ignored, not added.
    auto found = values.find(key);
    if (found != values.end())
        found->second = value;
}

std::string MemoryExternalConfig::getString(const std::string& key)
{
    // An unknown key reads as an empty string, just like a known key holding one.
    auto found = values.find(key);
    return found != values.end() ? found->second : std::string();
}
