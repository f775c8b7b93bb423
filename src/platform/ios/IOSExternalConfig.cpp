/*
 * Passes settings to and from the HostUserDefaults of the documents folder. The table built in the
 * constructor serves twice: it gives the store its registered defaults, and it decides what hasKey
 * answers.
 */
#include "platform/ios/IOSExternalConfig.h"

#include "core/ConfigKeys.h"
#include "platform/host/HostUserDefaults.h"

IOSExternalConfig::IOSExternalConfig(const std::string& documentsFolder)
    : defaults_(HostUserDefaults::forFolder(documentsFolder)),
      registered_{{cfgkey::options_language, PlistValue::string("AUTO")},
                  {cfgkey::options_notifications, PlistValue::boolean(true)},
                  {cfgkey::social_net_PushToken, PlistValue::string("")},
                  {cfgkey::options_2816, PlistValue::boolean(false)}}
{
    defaults_->registerDefaults(registered_);
}

IOSExternalConfig::~IOSExternalConfig() = default;

void IOSExternalConfig::onLoaded() {}

void IOSExternalConfig::synchronize()
{
    defaults_->synchronize();
}

bool IOSExternalConfig::hasKey(const std::string& key)
{
    // Asks the table, not the store, so a key written through a setter does not count unless it is
    // registered.
    return registered_.count(key) != 0;
}

void IOSExternalConfig::setString(const std::string& key, const std::string& value)
{
    // The key is not checked against the table, here or in setBool; keeping to the registered keys
    // is up to the caller.
    defaults_->setValue(key, PlistValue::string(value));
}

std::string IOSExternalConfig::getString(const std::string& key)
{
    return defaults_->value(key).asText();
}

void IOSExternalConfig::setBool(const std::string& key, bool value)
{
    defaults_->setValue(key, PlistValue::boolean(value));
}

bool IOSExternalConfig::getBool(const std::string& key)
{
    return defaults_->value(key).asBool();
}
