#include "core/SecretKey.h"

#include "utils/ofUtils.h"

#include <cstdlib>

namespace {

// Our own default, used when no valid setting is given.
const char kSecretKeyDefault[] = "Zb7#qLw2!vRn9@tK";
static_assert(sizeof kSecretKeyDefault - 1 == SecretKey::kLength, "the default key has 16 characters");

bool secretKeyIsPrintable(const char* text)
{
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < 0x20 || *c > 0x7e)
            return false;
    }
    return true;
}

} // namespace

std::string SecretKey::value()
{
    const char* setting = std::getenv(kEnvironmentVariable);
    if (setting == nullptr || *setting == '\0')
        return kSecretKeyDefault;
    std::string key(setting);
    if (key.size() == kLength && secretKeyIsPrintable(setting))
        return key;
    // Never show the value, not even in part.
    ofLog(OF_LOG_WARNING, "%s is ignored: it must hold exactly %zu printable ASCII characters", kEnvironmentVariable,
          kLength);
    return kSecretKeyDefault;
}
