/*
 * Gives a counted good one free unit back after its stock has been empty for a while, by polling
 * from update. The first update on an empty stock stores an arrival time; a later one that finds
 * it reached credits one unit, clears the time and notifies the player. Derived goods steer this
 * through isRecharging and getRechargeInterval, which update calls virtually.
 */
#include "shop/CommodityHint.h"

#include "core/Device.h"
#include "menus/NotificationInfo.h"
#include "menus/NotificationMng.h"
#include "screens/ScreenServices.h"

#include <utility>

namespace {

std::string hintRechargeKey(const std::string& freeKey)
{
    // For example "a_b_hint1" gives "hint1_timeout"; a key without an underscore is used whole.
    size_t cut = freeKey.rfind('_');
    return (cut == std::string::npos ? freeKey : freeKey.substr(cut + 1)) + "_timeout";
}

bool hintRechargeAllowed()
{
    Device* device = Device::instance();
    if (device == nullptr)
        return true;
    int type = device->getGameType();
    return type != Device::GAME_TYPE_F2P && type != Device::GAME_TYPE_SPRENT && type != Device::GAME_TYPE_FREESPRENT;
}

// The log icon of a recharged hint, by the good's registry name.
std::string hintRechargedIcon(const std::string& name)
{
    if (name == "hint1" || name == "hint2" || name == "hint3")
        return "/hint/hint_" + name.substr(4) + "_recharged.png";
    return std::string();
}

} // namespace

// The recharge key is built from getFreeKey() because the freeKey argument has already been moved
// into the base. The edition check runs once here and its result is kept.
CommodityHint::CommodityHint(std::string freeKey, std::string paidKey)
    : CommodityInConfig(std::move(freeKey), std::move(paidKey)), rechargeKey_(hintRechargeKey(getFreeKey())),
      rechargeEnabled_(hintRechargeAllowed())
{
}

void CommodityHint::add(uint64_t amount, bool paid)
{
    // Must come before the credit, which ends the empty state being tested. A time left behind
    // would shorten the next countdown or complete it at once.
    if (amount != 0 && isRecharging())
        writeKey(rechargeKey_, 0);
    CommodityInConfig::add(amount, paid);
}

CommodityTradeMode CommodityHint::getTradeTerms(float& priceFactor, uint64_t& unit)
{
    priceFactor = 1.0f;
    unit = 1;
    return CommodityTradeMode::Buy;
}

bool CommodityHint::isRecharging()
{
    return rechargeEnabled_ && getAmount() == 0;
}

uint64_t CommodityHint::getNextRechargeTime()
{
    return readKey(rechargeKey_);
}

int64_t CommodityHint::getRechargeInterval()
{
    return 60;
}

void CommodityHint::update(JTime)
{
    if (!isRecharging())
        return;
    int64_t now = commodityNow();
    // Read as a signed number, as stamps are compared with the clock.
    int64_t due = static_cast<int64_t>(getNextRechargeTime());
    if (due > 0 && now >= due) {
        CommodityInConfig::add(1, false);
        writeKey(rechargeKey_, 0);
        ScreenServices::playSound("hint_recharged");
        std::string icon = hintRechargedIcon(getName());
        ScreenServices* services = ScreenServices::instance();
        NotificationMng* notifications = services != nullptr ? services->getNotificationMng() : nullptr;
        if (!icon.empty() && notifications != nullptr)
            notifications->add(new NotificationInfo("HINT_RECHARGED", icon, "", "", ""));
    } else if (due == 0) {
        // With the clock at 1000 and an interval of 60, the hint is due at 1060.
        writeKey(rechargeKey_, static_cast<uint64_t>(now + getRechargeInterval()));
    }
}
