#include "shop/Commodity.h"

#include "core/Config.h"
#include "core/EventDispatcher.h"
#include "core/XmlUtils.h"
#include "screens/ScreenServices.h"
#include "utils/ofUtils.h"

#include <tinyxml.h>

#include <mutex>
#include <set>
#include <utility>

namespace {

// Keys already reported as negative, so a bad value warns once, not every frame.
std::mutex gWarnedKeysLock;
std::set<std::string>& warnedKeys()
{
    static std::set<std::string>* keys = new std::set<std::string>;
    return *keys;
}

void warnNegativeOnce(const std::string& key)
{
    {
        std::lock_guard<std::mutex> guard(gWarnedKeysLock);
        if (!warnedKeys().insert(key).second)
            return;
    }
    ofLog(OF_LOG_WARNING, "goods: the value of %s is negative; it counts as 0", key.c_str());
}

} // namespace

void CommodityInfo::load(const TiXmlElement* element)
{
    name_ = xmlAttrString(element, "name", "");
    icon_ = xmlAttrString(element, "icon", "");
    bigIcon_ = xmlAttrString(element, "icon_big", "");
    shortDesc_ = xmlAttrString(element, "short_desc", "");
    longDesc_ = xmlAttrString(element, "long_desc", "");
    priceKey_ = xmlAttrString(element, "price", "");
    title_ = xmlAttrString(element, "title", "");
    amount_ = xmlAttrInt(element, "amount", 0);
}

uint64_t CommodityInfo::getPrice() const
{
    Config* config = commodityConfig();
    return config != nullptr ? config->getUInt(priceKey_) : 0;
}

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

CommodityInConfig::CommodityInConfig(std::string freeKey, std::string paidKey)
    : freeKey_(std::move(freeKey)), paidKey_(std::move(paidKey))
{
}

uint64_t commodityReadUInt(const std::string& key)
{
    Config* config = commodityConfig();
    if (config == nullptr)
        return 0;
    uint64_t value = config->getUInt(key);
    if (value != 0) {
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

uint64_t CommodityInConfig::getAmount()
{
    return saturatingAdd(getFree(), getPaid());
}

uint64_t CommodityInConfig::getFree()
{
    return readKey(freeKey_);
}

uint64_t CommodityInConfig::getPaid()
{
    return readKey(paidKey_);
}

void CommodityInConfig::add(uint64_t amount, bool paid)
{
    const std::string& key = paid ? paidKey_ : freeKey_;
    writeKey(key, saturatingAdd(readKey(key), amount));
    if (amount != 0)
        sendChanged();
}

void CommodityInConfig::consume(uint64_t amount)
{
    uint64_t total = getAmount();
    uint64_t freePart = getFree();
    uint64_t paidPart = getPaid();
    if (total <= amount) {
        paidPart = 0;
        freePart = 0;
    } else if (freePart >= amount) {
        freePart -= amount;
    } else {
        paidPart -= amount - freePart;
        freePart = 0;
    }
    writeKey(paidKey_, paidPart);
    writeKey(freeKey_, freePart);
    sendChanged();
}

void CommodityInConfig::setAmount(uint64_t value, bool paid)
{
    writeKey(paid ? paidKey_ : freeKey_, value);
    sendChanged();
}
