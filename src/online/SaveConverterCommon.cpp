/*
 * Raises package saves to version 2 one step at a time, converting the package a save inherits
 * from before the save itself. convertGame repeats convertStep until it returns false: a save
 * below version 1 gets its elements and version 1, and the next turn loads it and writes it as
 * version 2. The set of packages under way is shared by the nested calls and stops circular
 * inheritance.
 */
#include "online/SaveConverterCommon.h"

#include "model/Game.h"
#include "model/GameFlow.h"
#include "model/LogicEpisode.h"
#include "screens/ScreenServices.h"
#include "utils/ofUtils.h"

#include <vector>

void SaveConverterCommon::convertAllGames()
{
    GameFlow* flow = ScreenServices::gameFlow();
    if (flow == nullptr)
        return;
    for (const auto& [name, game] : flow->getGames())
        convertGame(name, game.get());
}

void SaveConverterCommon::convertGame(const std::string& package, Game* game)
{
    if (game == nullptr)
        return;
    // The insert fails for a package already under way, so a nested call returns here and leaves
    // the erase to the outer one.
    if (!converting_.insert(package).second)
        return;
    game->resetSaveVersion();
    // The version is read afresh on each turn, so an override of convertStep that returns true
    // must have raised it, or the loop does not end.
    while (convertStep(game->getSaveVersion(), package, game)) {
    }
    converting_.erase(package);
}

bool SaveConverterCommon::convertStep(int version, const std::string& package, Game* game)
{
    if (game == nullptr || version >= 2)
        return false;
    if (version == 1) {
        game->load(Game::LOAD_OPEN);
        game->setSaveVersion(2);
        game->saveToFile();
        return false;
    }
    GameFlow* flow = ScreenServices::gameFlow();
    const LogicEpisode* episode = game->getEpisode();
    const std::string source = episode != nullptr ? episode->getInheritProgress() : std::string();
    Game* sourceGame = flow != nullptr && !source.empty() ? flow->getGame(source) : nullptr;
    // If A and B inherit from each other, converting A starts B; B finds A in the set and opens
    // its own start elements, and then A inherits from B.
    if (sourceGame != nullptr && converting_.count(source) == 0) {
        convertGame(source, sourceGame);
        inheritProgress(game, sourceGame);
    } else {
        if (sourceGame != nullptr)
            ofLog(OF_LOG_WARNING, "Save conversion: packages %s and %s inherit from each other; %s opens its start "
                                  "elements",
                  package.c_str(), source.c_str(), package.c_str());
        openStartElements(game);
    }
    return true;
}

void SaveConverterCommon::inheritProgress(Game* game, Game* source)
{
    game->load(Game::LOAD_OPEN);
    if (const LogicEpisode* episode = game->getEpisode())
        for (const std::string& name : episode->getStartElements())
            game->openInitialElement(name, 0);
    source->load(Game::LOAD_OPEN);
    std::vector<std::string> opened;
    for (const auto& entry : source->getOpenedAvailableElements())
        opened.push_back(entry.first);
    for (const std::string& name : opened)
        game->openInitialElement(name, 0);
    game->setSaveVersion(1);
    game->saveToFile();
}

void SaveConverterCommon::openStartElements(Game* game)
{
    game->load(Game::LOAD_OPEN);
    // Without an episode no element is opened, but version 1 is still written and the conversion
    // goes on.
    if (const LogicEpisode* episode = game->getEpisode())
        for (const std::string& name : episode->getStartElements())
            game->openInitialElement(name, 0);
    game->setSaveVersion(1);
    game->saveToFile();
}
