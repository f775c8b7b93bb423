/*
 * Looks a key up in the game's localization and returns the caller's fallback when there is no
 * instance, key or text.
 */
#include "platform/host/HostTexts.h"

#include "resources/Localization.h"

std::string HostTexts::localised(const std::string& key, const std::string& fallback)
{
    Localization* localization = Localization::instance();
    std::string text = localization != nullptr && !key.empty()
                           ? localization->getString(key, Localization::kEmptyWhenMissing)
                           : std::string();
    return text.empty() ? fallback : text;
}
