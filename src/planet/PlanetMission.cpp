/*
 * Holds the state of one mission and moves it to and from XML. The target is fixed at
 * construction, while load fills in the rest, so whoever reads a save must first take the id from
 * the node. The reward pack name is derived from target and reaction number and is not saved; the
 * constructor and load both build it again after setting the number.
 */
#include "planet/PlanetMission.h"

#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/StringUtils.h"
#include "core/XmlUtils.h"
#include "planet/MissionRewardRule.h"
#include "screens/ScreenServices.h"

#include <limits>

#include <tinyxml.h>

namespace planet_mission_detail {

// A whole decimal number; the default for anything else.
int64_t parseNumber(const std::string& text, int64_t def)
{
    // Spaces around the number are accepted, so " 12 " gives 12, while empty text gives the
    // default.
    bool ok = false;
    const std::string trimmed = trimString(text);
    long value = parseLong(trimmed, ok);
    return ok && !trimmed.empty() ? static_cast<int64_t>(value) : def;
}

int64_t childNumber(const TiXmlElement* node, const char* name)
{
    return parseNumber(xmlText(node->FirstChildElement(name), ""), 0);
}

} // namespace planet_mission_detail

PlanetMission::PlanetMission(const std::string& target, int64_t reactionNumber, bool timed)
    : id_(target), reactionNumber_(reactionNumber)
{
    if (timed) {
        Config* config = ScreenServices::config();
        // Without a config the length is 0, so a timed mission ends at the moment it is made.
        const int64_t seconds = config != nullptr ? static_cast<int64_t>(config->getUInt(cfgkey::planet_mission_time)) : 0;
        endTime_ = ScreenServices::currentTime() + seconds;
    }
    buildRewardPack();
}

// The times are child elements and the other values attributes; load reads them from the same
// places.
void PlanetMission::save(TiXmlElement* parent) const
{
    TiXmlElement* node = xmlAppendElement(parent, "Mission");
    if (node == nullptr)
        return;
    node->SetAttribute("id", id_);
    node->SetAttribute("complete", complete_ ? 1 : 0);
    node->SetAttribute("reaction_number", std::to_string(reactionNumber_));
    xmlAppendText(xmlAppendElement(node, "LastShowTime"), std::to_string(lastShowTime_));
    xmlAppendText(xmlAppendElement(node, "EndTime"), std::to_string(endTime_));
}

void PlanetMission::load(const TiXmlElement* node)
{
    if (node == nullptr)
        return;
    complete_ = xmlAttrBool(node, "complete", false);
    // A copy from elsewhere may hold any number; only a real creation count
    // earns a reward.
    const int64_t number = planet_mission_detail::parseNumber(xmlAttrString(node, "reaction_number", ""), 0);
    // 2147483648 and −1 both become 0, which leaves the mission without a reward pack.
    reactionNumber_ = number >= 0 && number <= std::numeric_limits<int32_t>::max() ? number : 0;
    lastShowTime_ = planet_mission_detail::childNumber(node, "LastShowTime");
    // A missing end time reads as 0, which makes the mission untimed.
    endTime_ = planet_mission_detail::childNumber(node, "EndTime");
    buildRewardPack();
}

void PlanetMission::markShown()
{
    lastShowTime_ = ScreenServices::currentTime();
}

// Also 0 for an untimed mission, so ask isTimed before taking 0 as expired.
int64_t PlanetMission::secondsLeft() const
{
    const int64_t left = endTime_ - ScreenServices::currentTime();
    return left > 0 ? left : 0;
}

// True just once per mission: a completed one returns false, so callers can save or announce on
// true. The comparison is exact, including case.
bool PlanetMission::checkTarget(const std::string& name)
{
    if (complete_ || name != id_)
        return false;
    complete_ = true;
    return true;
}

void PlanetMission::buildRewardPack()
{
    rewardPackName_ = reactionNumber_ != 0 ? MissionRewardRule::makeRewardPack(id_, reactionNumber_) : std::string();
}
