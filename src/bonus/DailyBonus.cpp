#include "bonus/DailyBonus.h"

#include "bonus/BonusPack.h"
#include "core/Config.h"
#include "core/Device.h"
#include "core/XmlUtils.h"
#include "platform/host/HostClock.h"
#include "screens/ScreenServices.h"
#include "shop/CommodityManager.h"
#include "utils/ofUtils.h"

#include <string>

#include <tinyxml.h>

int checkDailyBonus()
{
    Config* config = ScreenServices::config();
    if (config == nullptr || !config->getBool("social_net_db_enabled"))
        return 0;
    const uint64_t now = static_cast<uint64_t>(HostClock::wallSeconds());
    const uint64_t first = config->getUInt("db_first");
    const uint64_t next = config->getUInt("db_next");
    const uint64_t day = config->getUInt("db_current_day");
    const uint64_t lastReaction = config->getUInt("db_last_reaction");
    const uint64_t lastElement = config->getUInt("db_last_element_open");
    const std::string requirement = config->getString("social_net_daily_bonus_requirement");
    if (first == 0 || (now > next && now - next > kDailyBonusSpacing)) {
        config->setUInt("db_first", 0);
        if ((requirement == "reaction" && lastReaction == 0) || (requirement == "element" && lastElement == 0))
            return 0;
        makeDailyBonusPlan();
        return 1;
    }
    if (now <= next)
        return 0;
    if ((requirement == "reaction" && lastReaction < next) || (requirement == "element" && lastElement < next))
        return 0;
    return static_cast<int>(day);
}

void makeDailyBonusPlan()
{
    ScreenServices* services = ScreenServices::instance();
    CommodityManager* registry = services != nullptr ? services->getCommodityManager() : nullptr;
    TiXmlDocument document;
    TiXmlElement* root = xmlAppendElement(&document, "DailyBonusPlan");
    for (int day = 1; day <= kDailyBonusDays; ++day) {
        CommodityManager::PackPtr pack = registry != nullptr ? registry->pickRandomBonusPack(day, false) : nullptr;
        if (pack == nullptr)
            ofLog(OF_LOG_WARNING, "daily bonus: no pack to draw for day %d; the day grants nothing", day);
        TiXmlElement* bonus = xmlAppendElement(root, "Bonus");
        bonus->SetAttribute("id", pack != nullptr ? pack->name : std::string());
    }
    Device* device = Device::instance();
    if (device == nullptr || services == nullptr)
        return;
    if (!device->writeFile(services->getDocumentsPath(kDailyBonusPlanFile), xmlPrint(document)))
        ofLog(OF_LOG_WARNING, "daily bonus: the plan file could not be written");
}
