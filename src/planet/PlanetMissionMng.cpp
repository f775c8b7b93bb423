/*
 * Keeps the list of planet missions and decides at each reaction whether one expires, is completed
 * or is added. A reaction passes through onReaction, which removes expired missions, checks the
 * targets against the opened elements and, if there is room, asks canCreateMission and
 * createMission for a new one. Three counters set the pace: reactions made, reactions that found
 * room for a mission, and the step reached when the last mission was added. Counters and missions
 * go into one save, which the constructor reads back.
 */
#include "planet/PlanetMissionMng.h"

#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/XmlUtils.h"
#include "math/ofMath.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "planet/PlanetDocumentsFile.h"
#include "screens/ScreenServices.h"
#include "utils/ofUtils.h"

#include <algorithm>
#include <cstdlib>

#include <tinyxml.h>

namespace planet_mission_mng_detail {

// Once per run: whether the next mission made is timed alternates from a
// random start.
int parity = -1;

} // namespace planet_mission_mng_detail

// Loads before registering, so a write asked for by the registry finds the saved missions in
// memory.
PlanetMissionMng::PlanetMissionMng()
{
    load();
    writes_ = WriteRegistry::add("planet missions",
                                 {[this](bool ending) { saveIfUnsaved(ending); }, [this] { save(); }});
}

PlanetMissionMng::~PlanetMissionMng()
{
    // The registered callbacks hold this object and must not outlive its missions.
    writes_.reset();
}

void PlanetMissionMng::onReaction()
{
    std::set<std::string> opened;
    // Without a current game the set is empty, but the reaction still counts and expired missions
    // are still removed.
    if (Game* game = ScreenServices::currentGame()) {
        for (const auto& entry : game->getOpenedAvailableElements())
            opened.insert(entry.first);
    }
    onReaction(opened);
}

void PlanetMissionMng::onReaction(const std::set<std::string>& openedNames,
                                  const PlanetTargetSearchEngine::RandomSource& random)
{
    const int previous = reactionCount_;
    reactionCount_ = previous + 1;
    // Every reaction is also a chance to repeat a failed write, even the first one, which does
    // nothing else but count.
    if (saveRetry_.failing())
        save();
    if (previous < 1)
        return;
    // Expiry comes before the target check, so opening the target after the time is up does not
    // complete the mission. It also frees a place for the creation below.
    if (removeExpiredMissions())
        save();
    if (checkMissionTargets(openedNames))
        save();
    if (countIncompleteMissions() < maxMissions) {
        // Counts reactions with room for a mission, not missions made. It goes up before
        // canCreateMission, which reads it. On its own this change is not saved; it goes out with
        // the next write.
        ++missionCreatedNumber_;
        if (canCreateMission())
            createMission(random);
    }
}

bool PlanetMissionMng::canCreateMission() const
{
    Config* config = ScreenServices::config();
    GameFlow* flow = ScreenServices::gameFlow();
    // While the config holds a reset count for the current game, no missions are made.
    if (config != nullptr && flow != nullptr && config->hasKey(flow->getCurrentGameName() + "_reset_count"))
        return false;
    if (reactionCount_ < 2)
        return false;
    const int incomplete = countIncompleteMissions();
    // With a mission still open, the next one waits for a new step. For example, with a step of 10
    // and missionCount_ at 2, 29 / 10 is 2 and refuses, while 30 / 10 is 3 and allows. With none
    // open, this wait does not apply.
    if (incomplete > 0 && missionCreatedNumber_ / missionStep <= missionCount_)
        return false;
    return incomplete < maxMissions;
}

void PlanetMissionMng::createMission(const PlanetTargetSearchEngine::RandomSource& random)
{
    // Counts completed missions too, unlike canCreateMission, so rewards not yet collected can
    // hold back a new mission.
    if (missions_.size() >= static_cast<size_t>(maxMissions))
        return;
    std::vector<std::string> exclusions;
    for (const auto& mission : missions_)
        exclusions.push_back(mission->getTarget());
    // Listed targets are excluded, which keeps targets unique for the lookups by name. An empty
    // result makes addMission do nothing.
    addMission(targetSearch_.findTarget(exclusions, random));
}

void PlanetMissionMng::addMission(const std::string& target)
{
    if (target.empty())
        return;
    // Gives 0 or 1 on the first mission of a run. From 0 the increment below makes 1, so that
    // mission is the timed one; from 1 it makes 2 and the following mission is timed.
    if (planet_mission_mng_detail::parity < 0)
        planet_mission_mng_detail::parity = static_cast<int>(ofRandom(0.0f, 1.9f));
    // Advances even while the timer setting is off, so the alternation continues unseen.
    ++planet_mission_mng_detail::parity;
    Config* config = ScreenServices::config();
    const bool timed = config != nullptr && config->getBool(cfgkey::planet_miss_timer_enable) &&
                       planet_mission_mng_detail::parity % 2 == 1;
    // The counter's current value becomes the mission's reaction number, from which its reward
    // pack is built.
    missions_.push_back(std::make_unique<PlanetMission>(target, missionCreatedNumber_, timed));
    // Remembers the step used, so canCreateMission waits for the next one while this mission is
    // open.
    missionCount_ = missionCreatedNumber_ / missionStep;
    save();
}

bool PlanetMissionMng::removeExpiredMissions()
{
    const size_t before = missions_.size();
    missions_.erase(std::remove_if(missions_.begin(), missions_.end(),
                                   [](const std::unique_ptr<PlanetMission>& mission) {
                                       // Completed missions stay for their reward even after their
                                       // end time. The isTimed test is needed because secondsLeft
                                       // is also 0 for untimed missions.
                                       return !mission->isComplete() && mission->isTimed() &&
                                              mission->secondsLeft() == 0;
                                   }),
                    missions_.end());
    return missions_.size() != before;
}

bool PlanetMissionMng::checkMissionTargets(const std::set<std::string>& openedNames)
{
    bool completed = false;
    for (const auto& mission : missions_) {
        // checkTarget refuses missions already complete, so an element that stays opened does not
        // cause a save at every reaction. The loop goes on, as one call can complete several
        // missions.
        if (openedNames.count(mission->getTarget()) != 0 && mission->checkTarget(mission->getTarget()))
            completed = true;
    }
    return completed;
}

// The list keeps ownership; the pointer holds until the mission is removed, unlinked or cleared.
PlanetMission* PlanetMissionMng::findMission(const std::string& target) const
{
    if (target.empty())
        return nullptr;
    for (const auto& mission : missions_) {
        if (mission->getTarget() == target)
            return mission.get();
    }
    return nullptr;
}

// Hands the mission to the caller and does not save, so the file still lists it until the next
// save.
std::unique_ptr<PlanetMission> PlanetMissionMng::unlinkMission(const std::string& target)
{
    for (auto it = missions_.begin(); it != missions_.end(); ++it) {
        if ((*it)->getTarget() == target) {
            // Moved out before the erase, which would otherwise destroy the mission with its slot.
            std::unique_ptr<PlanetMission> mission = std::move(*it);
            missions_.erase(it);
            return mission;
        }
    }
    return nullptr;
}

// Returns the first completed one in list order, so with new missions added at the end the oldest
// comes first.
PlanetMission* PlanetMissionMng::findCompletedMission() const
{
    for (const auto& mission : missions_) {
        if (mission->isComplete())
            return mission.get();
    }
    return nullptr;
}

int PlanetMissionMng::countNewMissions() const
{
    return static_cast<int>(std::count_if(missions_.begin(), missions_.end(),
                                          [](const std::unique_ptr<PlanetMission>& m) { return m->isNew(); }));
}

int PlanetMissionMng::countIncompleteMissions() const
{
    return static_cast<int>(std::count_if(missions_.begin(), missions_.end(),
                                          [](const std::unique_ptr<PlanetMission>& m) { return !m->isComplete(); }));
}

std::string PlanetMissionMng::dumpSection() const
{
    std::string out = "missions reactions=" + std::to_string(reactionCount_) +
                      " created=" + std::to_string(missionCreatedNumber_) + " count=" + std::to_string(missionCount_) +
                      "\n";
    for (const auto& mission : missions_) {
        const std::string& pack = mission->getRewardPackName();
        // Empty names are written as "-", so each field keeps a visible value.
        out += "  mission target=" + (mission->getTarget().empty() ? std::string("-") : mission->getTarget()) +
               " complete=" + (mission->isComplete() ? "1" : "0") +
               " number=" + std::to_string(mission->getReactionNumber()) + " timed=" + (mission->isTimed() ? "1" : "0") +
               " end=" + std::to_string(mission->getEndTime()) + " shown=" + std::to_string(mission->getLastShowTime()) +
               " pack=" + (pack.empty() ? std::string("-") : pack) + "\n";
    }
    return out;
}

std::string PlanetMissionMng::getSavePath()
{
    return PlanetDocumentsFile::path(kSaveFile);
}

std::string PlanetMissionMng::saveText() const
{
    TiXmlDocument document;
    // The manager's node has the same name as the mission nodes inside it; loadText tells them
    // apart by their depth.
    TiXmlElement* manager = xmlAppendElement(xmlAppendElement(&document, "Planet"), "Mission");
    manager->SetAttribute("reactionCount", reactionCount_);
    manager->SetAttribute("missionCreatedNumber", missionCreatedNumber_);
    manager->SetAttribute("enabled", enabled_ ? 1 : 0);
    manager->SetAttribute("missionCount", missionCount_);
    for (const auto& mission : missions_)
        mission->save(manager);
    return xmlPrint(document);
}

void PlanetMissionMng::save()
{
    PlanetDocumentsFile::write(kSaveFile, saveText(), &saveRetry_);
}

void PlanetMissionMng::saveIfUnsaved(bool ending)
{
    if (saveRetry_.writeAgain(ending))
        save();
}

bool PlanetMissionMng::loadText(const std::string& text, const std::string& source)
{
    TiXmlDocument document;
    if (!xmlParseDocument(document, text, source)) {
        ofLog(OF_LOG_WARNING, "planet missions: %s is no mission save; no missions", source.c_str());
        return false;
    }
    const TiXmlElement* manager = document.RootElement()->FirstChildElement("Mission");
    // A document without the manager's node counts as read and leaves counters and missions as
    // they are.
    if (manager == nullptr)
        return true;
    enabled_ = xmlAttrInt(manager, "enabled", 0) != 0;
    missionCreatedNumber_ = xmlAttrInt(manager, "missionCreatedNumber", 0);
    reactionCount_ = xmlAttrInt(manager, "reactionCount", 0);
    missionCount_ = xmlAttrInt(manager, "missionCount", 0);
    for (const TiXmlElement* node = manager->FirstChildElement("Mission"); node != nullptr;
         node = node->NextSiblingElement("Mission")) {
        const std::string target = xmlAttrString(node, "id", "");
        PlanetMission* mission = nullptr;
        // A listed mission with the same target is updated in place, so loading again makes no
        // duplicates, and of two nodes with one id the later wins. Missions in memory that the
        // text lacks stay.
        for (const auto& listed : missions_) {
            if (listed->getTarget() == target) {
                mission = listed.get();
                break;
            }
        }
        if (mission == nullptr) {
            // The number 0 keeps the constructor from building a reward pack; load then sets the
            // saved number and builds the right one.
            missions_.push_back(std::make_unique<PlanetMission>(target, 0, false));
            mission = missions_.back().get();
        }
        mission->load(node);
    }
    return true;
}

void PlanetMissionMng::load()
{
    std::string text, path;
    if (PlanetDocumentsFile::read(kSaveFile, text, path))
        loadText(text, path);
}

// Resets memory only: the save file keeps its content until the next save, and the alternation of
// timed missions goes on.
void PlanetMissionMng::clear()
{
    missionCreatedNumber_ = 0;
    missionCount_ = 0;
    reactionCount_ = 0;
    enabled_ = false;
    targetSearch_.clear();
    missions_.clear();
}
