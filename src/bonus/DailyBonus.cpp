/*
 * Decides whether a daily pack is due and keeps the plan of drawn packs, in the documents folder
 * and in memory. checkDailyBonus works from the configuration counters and draws a plan when a
 * cycle starts; readDailyBonusPlan serves the text to whoever needs it. Both rest on one shared
 * UnsavedDailyPlan, built on first use, which remembers a text whose write failed and the last
 * text read or written. Its registration lets the write registry retry a failed write or restore a
 * lost file.
 */
#include "bonus/DailyBonus.h"

#include "bonus/BonusPack.h"
#include "core/Config.h"
#include "core/Device.h"
#include "core/WriteRegistry.h"
#include "core/WriteRetry.h"
#include "core/XmlUtils.h"
#include "platform/host/HostClock.h"
#include "screens/ScreenServices.h"
#include "shop/CommodityManager.h"
#include "utils/ofUtils.h"

#include <mutex>
#include <string>

#include <tinyxml.h>

namespace {

void writeDailyBonusPlan(const std::string& text);
// Needed ahead of the struct, whose constructor hands this function to the write registry.
void rewriteDailyBonusPlan();

// A plan whose write failed: read from here and written again.
struct UnsavedDailyPlan {
    UnsavedDailyPlan()
    {
        writes = WriteRegistry::add("daily bonus", {[](bool ending) { saveDailyBonusPlanIfUnsaved(ending); },
                                                    [] { rewriteDailyBonusPlan(); }});
    }
    // Drops the registration first, while the lock and the texts its callbacks use still exist.
    ~UnsavedDailyPlan() { writes.reset(); }

    std::mutex lock;
    std::string text; // empty while the file holds the plan
    std::string last; // the plan last written or read, for a folder made again
    WriteRetry retry{"daily bonus"};
    WriteRegistry::Registration writes;
};

UnsavedDailyPlan& unsavedDailyPlan()
{
    static UnsavedDailyPlan plan;
    return plan;
}

void rewriteDailyBonusPlan()
{
    UnsavedDailyPlan& unsaved = unsavedDailyPlan();
    std::string text;
    {
        // Only the copy is made under the lock: writeDailyBonusPlan takes the same mutex, which is
        // not recursive, so holding it across that call would deadlock.
        std::lock_guard<std::mutex> guard(unsaved.lock);
        text = unsaved.last;
    }
    if (!text.empty())
        writeDailyBonusPlan(text);
}

void writeDailyBonusPlan(const std::string& text)
{
    Device* device = Device::instance();
    ScreenServices* services = ScreenServices::instance();
    if (device == nullptr || services == nullptr)
        return;
    const std::string path = services->getDocumentsPath(kDailyBonusPlanFile);
    const bool written = device->writeFile(path, text);
    UnsavedDailyPlan& unsaved = unsavedDailyPlan();
    {
        std::lock_guard<std::mutex> guard(unsaved.lock);
        // A failed write keeps its text for later; a successful one clears what an earlier failure
        // left.
        unsaved.text = written ? std::string() : text;
        unsaved.last = text;
    }
    unsaved.retry.record(path, written);
}

// Reads the plan file of the documents folder; the text read is what a
// folder made again gets written back.
bool readPlanFile(std::string& text)
{
    Device* device = Device::instance();
    ScreenServices* services = ScreenServices::instance();
    if (device == nullptr || services == nullptr ||
        !device->readFile(services->getDocumentsPath(kDailyBonusPlanFile), text))
        return false;
    UnsavedDailyPlan& unsaved = unsavedDailyPlan();
    std::lock_guard<std::mutex> guard(unsaved.lock);
    unsaved.last = text;
    return true;
}

} // namespace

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
    // The comparison comes first because the subtraction is unsigned. With next at 100000 the pack
    // is due from 100001 to 172000; at 172001 the difference is 72001 and the cycle starts over.
    if (first == 0 || (now > next && now - next > kDailyBonusSpacing)) {
        // Cleared even when the requirement below is not met, so later calls come back to this
        // branch until db_first is set again.
        config->setUInt("db_first", 0);
        if ((requirement == "reaction" && lastReaction == 0) || (requirement == "element" && lastElement == 0))
            return 0;
        makeDailyBonusPlan();
        return 1;
    }
    if (now <= next)
        return 0;
    // A running cycle wants the reaction or element at or after the due time, whereas a new cycle
    // accepts one from any time. Any other requirement value asks for nothing.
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
        // Written even without a pack: a day is found by counting Bonus elements, so leaving one
        // out would shift the later days.
        TiXmlElement* bonus = xmlAppendElement(root, "Bonus");
        bonus->SetAttribute("id", pack != nullptr ? pack->name : std::string());
    }
    writeDailyBonusPlan(xmlPrint(document));
}

bool readDailyBonusPlan(std::string& text)
{
    UnsavedDailyPlan& unsaved = unsavedDailyPlan();
    {
        std::lock_guard<std::mutex> guard(unsaved.lock);
        // A text waiting here is newer than the file, whose last write failed, so it wins.
        if (!unsaved.text.empty()) {
            text = unsaved.text;
            return true;
        }
    }
    if (readPlanFile(text))
        return true;
    // The plan this run read or wrote, its file gone since: the same plan,
    // written again, never a new one.
    {
        std::lock_guard<std::mutex> guard(unsaved.lock);
        text = unsaved.last;
    }
    if (!text.empty()) {
        writeDailyBonusPlan(text);
        return true;
    }
    makeDailyBonusPlan();
    {
        std::lock_guard<std::mutex> guard(unsaved.lock);
        if (!unsaved.text.empty()) {
            text = unsaved.text;
            return true;
        }
    }
    return readPlanFile(text);
}

void loadDailyBonusPlan()
{
    // What this session holds begins with the file, or with no plan.
    {
        UnsavedDailyPlan& unsaved = unsavedDailyPlan();
        std::lock_guard<std::mutex> guard(unsaved.lock);
        // If there is no file, this stays empty and rewriteDailyBonusPlan writes nothing.
        unsaved.last.clear();
    }
    std::string text;
    readPlanFile(text);
}

void saveDailyBonusPlanIfUnsaved(bool ending)
{
    UnsavedDailyPlan& unsaved = unsavedDailyPlan();
    if (!unsaved.retry.writeAgain(ending))
        return;
    std::string text;
    {
        std::lock_guard<std::mutex> guard(unsaved.lock);
        text = unsaved.text;
    }
    if (!text.empty())
        writeDailyBonusPlan(text);
}
