#include "shop/CommodityInConfig.h"

#include "utils/ofUtils.h"

#include <algorithm>
#include <cstdint>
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
    if (amount == 0)
        return;
    // Every credit of a counted balance comes through here: the free and the
    // paid part together never pass the limit. A balance a save holds above
    // it (written before the limit existed) is read as it is and gains nothing.
    const uint64_t total = getAmount();
    const uint64_t room = total < kBalanceLimit ? kBalanceLimit - total : 0;
    if (amount > room)
        ofLog(OF_LOG_WARNING, "goods: %s holds at most %llu; %llu of a credit of %llu are not added",
              getName().c_str(), static_cast<unsigned long long>(kBalanceLimit),
              static_cast<unsigned long long>(amount - room), static_cast<unsigned long long>(amount));
    const uint64_t credit = std::min(amount, room);
    if (credit == 0)
        return;
    const std::string& key = paid ? paidKey_ : freeKey_;
    writeKey(key, readKey(key) + credit);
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
