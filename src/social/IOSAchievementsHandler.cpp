/*
 * Reports achievements and scores to Game Center under the service's own identifiers. Both
 * constructors fill the id map through readIds, one from the data folder and one from a given
 * text, and after that the map is only read. Achievement ids pass through gameCenterId on their
 * way out; boards and scores are handed to GameCenterManager as they came.
 */
#include "social/IOSAchievementsHandler.h"

#include "core/Device.h"
#include "core/ServiceHooks.h"
#include "core/XmlUtils.h"
#include "platform/ios/GameCenterManager.h"
#include "resources/PlistReader.h"

#include <tinyxml.h>

IOSAchievementsHandler::IOSAchievementsHandler()
{
    Device* device = Device::instance();
    ServiceHooks* hooks = ServiceHooks::instance();
    // Without service hooks the bare relative path is tried.
    const std::string path = hooks != nullptr ? hooks->getDataPath(kIdListFile) : std::string(kIdListFile);
    std::string text;
    // If the file cannot be read the map stays empty, and every id then takes the "grp." form.
    if (device != nullptr && device->readResource(path, text))
        readIds(text);
}

IOSAchievementsHandler::IOSAchievementsHandler(const std::string& plistText)
{
    readIds(plistText);
}

void IOSAchievementsHandler::readIds(const std::string& plistText)
{
    TiXmlDocument document;
    // A text that does not parse leaves the map as it was.
    if (!xmlParseDocument(document, plistText, kIdListFile))
        return;
    const TiXmlElement* dict = document.RootElement()->FirstChildElement("dict");
    PlistReader::walkDict(dict, [this](const std::string& key, const TiXmlElement* value) {
        // Entries with an empty key are skipped, and a repeated key keeps its last value.
        if (value != nullptr && !key.empty())
            ids_[key] = xmlText(value, std::string());
        return true;
    });
}

std::string IOSAchievementsHandler::gameCenterId(const std::string& id) const
{
    auto found = ids_.find(id);
    // An id "first" missing from the list becomes "grp.first"; a listed id is used without the
    // prefix.
    return found != ids_.end() ? found->second : "grp." + id;
}

void IOSAchievementsHandler::reportAchievement(const std::string& id, float percent)
{
    GameCenterManager::sharedGameCenterManager().reportAchievementIdentifier(gameCenterId(id), percent);
}

void IOSAchievementsHandler::reportScore(int64_t score, const std::string& board)
{
    GameCenterManager::sharedGameCenterManager().reportScore(score, board);
}

void IOSAchievementsHandler::showAchievements()
{
    GameCenterManager::sharedGameCenterManager().showAchievementsFromViewController();
}

void IOSAchievementsHandler::showLeaderboard(const std::string& board)
{
    GameCenterManager::sharedGameCenterManager().showLeaderboards(board);
}
