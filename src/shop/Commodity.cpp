/*
 * Gives goods their default behaviour, their change event and their access to configuration and
 * clock. Reads and writes go through the helpers below, which tolerate a missing store: a read
 * then gives 0 and a write is dropped.
 */
#include "shop/Commodity.h"

#include "core/Config.h"
#include "core/EventDispatcher.h"
#include "screens/ScreenServices.h"
#include "utils/ofUtils.h"

#include <mutex>
#include <set>

namespace {

// Keys already reported as negative, so a bad value warns once, not every frame.
std::mutex gWarnedKeysLock;
std::set<std::string>& warnedKeys()
{
    // Never deleted, so the set stays usable while other static objects are destroyed at exit.
    static std::set<std::string>* keys = new std::set<std::string>;
    return *keys;
}

void warnNegativeOnce(const std::string& key)
{
    {
        std::lock_guard<std::mutex> guard(gWarnedKeysLock);
        // Insertion succeeds only for a new key; the inner scope frees the lock before logging.
        if (!warnedKeys().insert(key).second)
            return;
    }
    ofLog(OF_LOG_WARNING, "goods: the value of %s is negative; it counts as 0", key.c_str());
}

} // namespace

void Commodity::update(JTime) {}

bool Commodity::isRecharging()
{
    return false;
}

void Commodity::sendChanged()
{
    sendNamedEvent(kCommodityCgfChanged, EventValue(static_cast<Commodity*>(this)), EventValue(getName()));
}

Config* commodityConfig()
{
    return ScreenServices::config();
}

int64_t commodityNow()
{
    return ScreenServices::currentTime();
}

uint64_t commodityReadUInt(const std::string& key)
{
    Config* config = commodityConfig();
    if (config == nullptr)
        return 0;
    uint64_t value = config->getUInt(key);
    if (value != 0) {
        // The text is fetched only for a nonzero number: a stored "-5" arrives as a huge unsigned
        // value, and its leading minus turns it into 0.
        std::string text = config->getString(key);
        if (!text.empty() && text[0] == '-') {
            warnNegativeOnce(key);
            return 0;
        }
    }
    return value;
}

void commodityWriteUInt(const std::string& key, uint64_t value)
{
    if (Config* config = commodityConfig())
        config->setUInt(key, value);
}
