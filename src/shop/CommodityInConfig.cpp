#include "shop/CommodityInConfig.h"

#include <utility>

CommodityInConfig::CommodityInConfig(std::string freeKey, std::string paidKey)
    : freeKey_(std::move(freeKey)), paidKey_(std::move(paidKey))
{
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
