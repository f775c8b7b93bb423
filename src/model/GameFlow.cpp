#include "model/GameFlow.h"

#include "core/Application.h"
#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Device.h"
#include "core/Factory.h"
#include "model/Game.h"

#include <vector>

namespace game_flow_detail {

uint64_t configUInt(const char* key)
{
    Application* application = Application::instance();
    Config* config = application != nullptr ? application->getConfig() : nullptr;
    return config != nullptr ? config->getUInt(key) : 0;
}

} // namespace game_flow_detail

GameFlow::GameFlow() = default;

GameFlow::~GameFlow() = default;

void GameFlow::load()
{
    Application* application = Application::instance();
    if (application == nullptr)
        return;
    logicGame_.load(application->getDataPath(kGameFile));
    for (const std::string& name : logicGame_.getPackageNames())
        if (games_.find(name) == games_.end())
            createGame(name);
    rebuildMainChainCaches();
}

void GameFlow::createGame(const std::string& name)
{
    LogicEpisode* episode = logicGame_.getEpisode(name);
    if (episode == nullptr)
        return;
    // A type without a game class of its own (quests, event packages) plays as
    // a plain package.
    Game* created = im::Factory::create<Game>(episode->getGameType());
    std::unique_ptr<Game> game(created != nullptr ? created : new Game);
    game->init(episode);
    Game* raw = game.get();
    games_.emplace(name, std::move(game));
    raw->load(Game::LOAD_OPEN);
    Application* application = Application::instance();
    raw->setClock(application != nullptr ? application->getCurrentTime() : 0);
    if (raw->getProgress(false, false).first != 0)
        raw->setUnlocked(true);
}

Game* GameFlow::getGame(const std::string& name) const
{
    if (name.empty())
        return nullptr;
    auto found = games_.find(name);
    return found != games_.end() ? found->second.get() : nullptr;
}

Game* GameFlow::getCurrentGame() const
{
    return getGame(currentGameName_);
}

void GameFlow::setCurrentGame(const std::string& name)
{
    if (name == currentGameName_)
        return;
    Game* game = getGame(name);
    if (game == nullptr)
        return;
    currentGameName_ = name;
    currentIsMain_ = game->getGameType() == GameTypes::kMain;
    game->load(Game::LOAD_OPEN);
    if (currentIsMain_) {
        if (Game* first = getGame(logicGame_.getFirstPackageName())) {
            first->set("initgame_params_episode_name", name);
            first->saveToFile();
        }
    }
}

// ---------------------------------------------------------------- reactions of the first chain

void GameFlow::rebuildMainChainCaches()
{
    mainChainAvailable_.clear();
    mainChainMade_.clear();
    for (const std::string& name : logicGame_.getChain(logicGame_.getFirstPackageName(), true)) {
        Game* game = getGame(name);
        if (game == nullptr)
            continue;
        for (const LogicReactionInfo& reaction : game->getAvailableReactions())
            mainChainAvailable_.insert(reaction);
        for (const Game::ReactionInfo& reaction : game->getMadeReactions())
            mainChainMade_.insert(reaction);
    }
}

void GameFlow::onMainReactionMade(Game* game, const LogicReactionInfo& reaction)
{
    if (game != nullptr && game->getGameType() == GameTypes::kMain)
        mainChainMade_.insert(reaction);
}

bool GameFlow::areAllReactionsMade(const std::string& element) const
{
    for (const LogicReactionInfo& reaction : mainChainAvailable_) {
        if (!element.empty() && !reaction.getSources().contains(element))
            continue;
        if (mainChainMade_.find(reaction) == mainChainMade_.end())
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- element counts

GameFlow::Counts GameFlow::countElements(const std::vector<std::string>& packages, const std::string& stopPackage,
                                         bool includeStart)
{
    std::set<std::string> opened;
    std::set<std::string> total;
    bool passed = false;
    for (const std::string& name : packages) {
        Game* game = getGame(name);
        if (game == nullptr)
            continue;
        const std::set<std::string>& start = game->getEpisode()->getStartElements();
        auto counted = [&start, includeStart](const std::string& element) {
            return includeStart || start.find(element) == start.end();
        };
        for (const auto& [element, info] : game->getAvailableElements())
            if (counted(element))
                total.insert(element);
        if (game->isUnlocked() && !passed)
            for (const auto& [element, info] : game->getOpenedAvailableElements())
                if (counted(element))
                    opened.insert(element);
        if (!stopPackage.empty() && name == stopPackage)
            passed = true;
    }
    return Counts(opened.size(), total.size());
}

GameFlow::Counts GameFlow::countMainChainElements(const std::string& package, bool includeStart)
{
    return countElements(logicGame_.getChain(logicGame_.getFirstPackageName(), true), package, includeStart);
}

GameFlow::Counts GameFlow::countElementsOfType(const std::string& gameType, bool includeStart)
{
    std::vector<std::string> packages;
    for (const auto& [name, game] : games_)
        if (game->getEpisode() != nullptr && game->getEpisode()->getGameType() == gameType)
            packages.push_back(name);
    return countElements(packages, std::string(), includeStart);
}

GameFlow::Counts GameFlow::countQuestElements(bool includeStart)
{
    return countElementsOfType(GameTypes::kQuest, includeStart);
}

GameFlow::Counts GameFlow::countPuzzleElements(bool includeStart)
{
    return countElementsOfType(GameTypes::kPuzzle, includeStart);
}

// ---------------------------------------------------------------- light values

bool GameFlow::isLightEdition(int deviceGameType)
{
    return deviceGameType == Device::GAME_TYPE_F2P || deviceGameType == Device::GAME_TYPE_SPRENT ||
           deviceGameType == Device::GAME_TYPE_FREESPRENT;
}

bool GameFlow::isLightEdition()
{
    Device* device = Device::instance();
    return device != nullptr && isLightEdition(device->getGameType());
}

uint64_t GameFlow::getLightType() const
{
    return isLightEdition() ? game_flow_detail::configUInt(cfgkey::initgame_params_light_type) : 3;
}

uint64_t GameFlow::getLightPowerRaw() const
{
    return game_flow_detail::configUInt(isLightEdition() ? cfgkey::initgame_params_light_power
                                                         : cfgkey::lightpower_max_power);
}

uint64_t GameFlow::getMaxLightPowerRaw() const
{
    return game_flow_detail::configUInt(cfgkey::lightpower_max_power);
}

uint64_t GameFlow::getLightIncrementRaw() const
{
    return game_flow_detail::configUInt(getLightType() == 1 ? cfgkey::lightpower_inc_by_regular_new
                                                            : cfgkey::lightpower_inc_by_advanced_new);
}

int GameFlow::getLightPercent() const
{
    uint64_t max = getMaxLightPower();
    // The maximum comes from the server; a 0 in its low 8 bits must not divide.
    if (max == 0)
        return 0;
    float percent = static_cast<float>(100.0 / static_cast<double>(max)) * static_cast<float>(getLightPower());
    return static_cast<int>(percent);
}
