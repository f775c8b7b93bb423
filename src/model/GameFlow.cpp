#include "model/GameFlow.h"

#include "core/Application.h"
#include "core/Command.h"
#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Device.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/Factory.h"
#include "core/TextFormat.h"
#include "menus/NotificationInfo2.h"
#include "menus/NotificationMng.h"
#include "platform/audio/SoundManager.h"
#include "model/Game.h"
#include "utils/ofUtils.h"

#include <algorithm>
#include <vector>

namespace game_flow_detail {

const char* const kLightTimer = "light_timer";
const char* const kGlowEndCount = "glow_end_count";
const char* const kEpisodeNameProperty = "initgame_params_episode_name";
const std::string kChangeFlagNewEvent = "e_change_flag_new";

Config* config()
{
    Application* application = Application::instance();
    return application != nullptr ? application->getConfig() : nullptr;
}

uint64_t configUInt(const char* key)
{
    Config* store = config();
    return store != nullptr ? store->getUInt(key) : 0;
}

int64_t currentTime()
{
    Application* application = Application::instance();
    return application != nullptr ? application->getCurrentTime() : 0;
}

// The text of a localisation key; the key itself until string tables exist.
std::string localized(const std::string& key)
{
    return key;
}

} // namespace game_flow_detail

GameFlow::GameFlow()
{
    subscribe(kPentagramPowerChanged);
}

GameFlow::~GameFlow()
{
    registry_.unsubscribeAll();
    games_.clear();
}

// ---------------------------------------------------------------- loading

void GameFlow::load()
{
    Application* application = Application::instance();
    if (application == nullptr)
        return;
    // The unlock-for-mana widget joins here with the shop.
    pentagram_.start(application->getScheduler());
    registry_.start();
    logicGame_.load(application->getDataPath(kGameFile));
    for (const std::string& name : logicGame_.getPackageNames())
        if (games_.find(name) == games_.end())
            createGame(name);
    applyKidsSafe();
    unlockByFinishedPackages();
    registry_.saveFiles();
    // The light display takes the percentage here once it exists.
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
    raw->setClock(game_flow_detail::currentTime());
    if (raw->getProgress(false, false).first != 0)
        raw->setUnlocked(true);
}

void GameFlow::unlockByFinishedPackages()
{
    for (const auto& [name, game] : games_) {
        if (!game->isCompleted() || game->getEpisode() == nullptr)
            continue;
        const ConditionMap& conditions = game->getEpisode()->getConditions();
        auto finish = conditions.find("check_finish");
        if (finish == conditions.end())
            continue;
        for (const Command& command : finish->second->getCommands()) {
            if (command.cmd != "unlock" || command.params.empty())
                continue;
            Game* target = getGame(command.params[0]);
            if (target != nullptr && !target->isUnlocked())
                target->setUnlocked(true);
        }
    }
}

void GameFlow::reload()
{
    if (games_.empty())
        return;
    clear();
    load();
}

void GameFlow::clear()
{
    games_.clear();
    registry_.unsubscribeAll();
    registry_.clearMain();
    logicGame_.clear();
    currentGameName_.clear();
    currentIsMain_ = false;
    showLayout_ = ShowLayout();
    // Cached screens that point into the old games are dropped here once the
    // screen registry exists.
    ofLog(OF_LOG_VERBOSE, "game flow: no screen cache to purge");
}

// ---------------------------------------------------------------- packages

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
    if (name != currentGameName_) {
        Game* game = getGame(name);
        if (game == nullptr)
            return;
        currentGameName_ = name;
        currentIsMain_ = game->getGameType() == GameTypes::kMain;
        game->load(Game::LOAD_OPEN);
        if (currentIsMain_)
            setEpisodeToPlay(name);
        registry_.saveFiles();
    }
    runEpisodeStep();
}

std::string GameFlow::getEpisodeToPlay() const
{
    const std::string& firstName = logicGame_.getFirstPackageName();
    Game* first = getGame(firstName);
    std::string candidate = first != nullptr ? first->getString(game_flow_detail::kEpisodeNameProperty) : std::string();
    if (candidate.empty()) {
        if (Config* config = game_flow_detail::config())
            candidate = config->getString(game_flow_detail::kEpisodeNameProperty);
    }
    if (!candidate.empty())
        return candidate;
    std::vector<std::string> chain = logicGame_.getChain(firstName, true);
    for (const std::string& name : chain) {
        Game* game = getGame(name);
        if (game == nullptr || !game->isCompleted())
            return name;
    }
    return chain.empty() ? std::string() : chain.back();
}

void GameFlow::setEpisodeToPlay(const std::string& name)
{
    Game* first = getGame(logicGame_.getFirstPackageName());
    if (first == nullptr)
        return;
    first->set(game_flow_detail::kEpisodeNameProperty, name);
    first->saveToFile();
}

bool GameFlow::isUnlocked(const std::string& name) const
{
    Game* game = getGame(name);
    return game != nullptr && game->isUnlocked();
}

std::set<std::string> GameFlow::getUnlockedGameNames() const
{
    std::set<std::string> names;
    for (const auto& [name, game] : games_)
        if (game->isUnlocked())
            names.insert(names.end(), name);
    return names;
}

Game* GameFlow::unlockGame(const std::string& name, bool silent)
{
    Game* game = getGame(name);
    if (game == nullptr || game->isUnlocked())
        return game;
    game->setUnlocked(true);
    if (!game->getBool("sendUnlockNotification")) {
        game->set("sendUnlockNotification", "1");
        game->saveToFile();
        const LogicEpisode* episode = game->getEpisode();
        std::string message = episode != nullptr ? episode->getString("unlockNotificationMsg") : std::string();
        std::string gameName = episode != nullptr ? episode->getString("gameName") : std::string();
        Application* application = Application::instance();
        NotificationMng* log = application != nullptr ? application->getNotificationMng() : nullptr;
        if (!silent && log != nullptr && !message.empty() && !gameName.empty())
            log->add(new NotificationInfo2(message, gameName, episode->getString("unlockNotificationIcon"),
                                           std::string(), std::string(), std::string()));
    }
    registry_.saveFiles();
    return game;
}

void GameFlow::resetGame(const std::string& name)
{
    // The reset="next" links are followed, each package reset once: links that
    // lead back to a package already reset end the walk.
    std::set<std::string> reset;
    std::string next = name;
    while (Game* game = getGame(next)) {
        if (!reset.insert(next).second)
            break;
        game->load(Game::LOAD_RESET);
        if (game->getEpisode() == nullptr || !game->getEpisode()->isResetNext())
            break;
        next = logicGame_.getNext(next);
    }
    rebuildMainChainCaches();
}

void GameFlow::inheritProgress(const std::string& source, const std::string& target)
{
    Game* from = getGame(source);
    Game* to = getGame(target);
    if (from == nullptr || to == nullptr)
        return;
    to->inheritProgressFrom(from);
    to->saveToFile();
}

void GameFlow::completeCurrentGame()
{
    if (Game* game = getCurrentGame())
        game->setCompleted(true);
}

void GameFlow::applyKidsSafe()
{
    Config* config = game_flow_detail::config();
    bool kidsSafe = config != nullptr && config->getBool(cfgkey::options_kids_safe);
    for (const auto& [name, game] : games_)
        game->setKidsSafe(kidsSafe);
    currentGameName_.clear();
    currentIsMain_ = false;
    registry_.refresh();
    rebuildMainChainCaches();
}

bool GameFlow::isBlockedByKidsSafe(const std::string& name) const
{
    Game* game = getGame(name);
    Config* config = game_flow_detail::config();
    return game != nullptr && game->getEpisode() != nullptr && game->getEpisode()->getBool("adult") &&
           config != nullptr && config->getBool(cfgkey::options_kids_safe);
}

void GameFlow::clearNewFlagForType(const std::string& gameType)
{
    bool changed = false;
    for (const auto& [name, game] : games_) {
        if (game->getGameType() != gameType || !game->getBool("new"))
            continue;
        game->set("new", "0");
        game->saveToFile();
        changed = true;
    }
    if (changed)
        sendNamedEvent(game_flow_detail::kChangeFlagNewEvent, EventValue(this));
}

// ---------------------------------------------------------------- hints, ghosts, screens

int64_t GameFlow::getHintCount(int) const
{
    // The hint goods come with the shop; until then there are none.
    return 0;
}

void GameFlow::useHint(int)
{
    // The hint goods come with the shop; until then nothing is used, and the
    // sound plays all the same.
    if (Application* application = Application::instance())
        application->getSoundManager()->playSound("hint", false);
}

LogicReactionInfo GameFlow::getHintReaction()
{
    Game* game = getCurrentGame();
    return game != nullptr ? game->getHintReaction() : LogicReactionInfo();
}

bool GameFlow::openGhostElementForMana(const std::string&, int64_t)
{
    Application* application = Application::instance();
    if (getCurrentGame() == nullptr || application == nullptr || application->getCommodity("mana") == nullptr)
        return false;
    // Paying for the ghost comes with the mana good of the shop.
    return false;
}

void GameFlow::setShowLayout(const std::string& layout, const std::string& param, Command* command)
{
    showLayout_.layout = layout;
    showLayout_.param = param;
    showLayout_.command = command;
}

void GameFlow::onShowLayoutDone()
{
    if (showLayout_.command == nullptr)
        return;
    showLayout_.command->completed = true;
    showLayout_.command = nullptr;
    if (Game* game = getCurrentGame())
        game->saveToFile();
}

bool GameFlow::queueNextLocation()
{
    Application* application = Application::instance();
    if (application == nullptr)
        return true;
    MessageQueue& messages = application->getMessageQueue();
    messages.clearMessages(kShowLocation);
    std::string next = getCurrentGame() != nullptr ? logicGame_.getNext(currentGameName_) : std::string();
    if (!next.empty()) {
        messages.addMessage(kShowLocation, next);
        // The planet screen is told about its first showing here once it exists.
        ofLog(OF_LOG_VERBOSE, "game flow: no planet screen to show %s first", next.c_str());
    }
    return true;
}

void GameFlow::showSwitchedToEpisode()
{
    Application* application = Application::instance();
    if (application == nullptr)
        return;
    std::string shown = application->getMessageQueue().popMessage(kShowLocation);
    Game* game = getCurrentGame();
    if (game == nullptr || shown != currentGameName_ || game->getEpisode() == nullptr)
        return;
    std::string text = switchedToEpisodeText(game_flow_detail::localized("SWITCHED_TO_EPISODE"),
                                             game_flow_detail::localized(game->getEpisode()->getString("gameName")));
    // Shown in a message box with the button "MESSAGEBOX_CONTINUE" once message
    // boxes exist.
    ofLog(OF_LOG_VERBOSE, "game flow: no message box for \"%s\"", text.c_str());
}

std::string GameFlow::switchedToEpisodeText(const std::string& format, const std::string& episodeName)
{
    // Every "%" except "%%" and the first "%s" is doubled, so the formatter
    // leaves it as it is instead of reading an argument that is not there.
    std::string safe;
    safe.reserve(format.size() + 8);
    bool nameUsed = false;
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c != '%') {
            safe += c;
            continue;
        }
        char next = i + 1 < format.size() ? format[i + 1] : '\0';
        if (next == '%' || (next == 's' && !nameUsed)) {
            nameUsed = nameUsed || next == 's';
            safe += c;
            safe += next;
            ++i;
        } else {
            safe += "%%";
        }
    }
    return nameUsed ? formatText(safe, episodeName) : formatText(safe);
}

bool GameFlow::isFinalMarkActive() const
{
    uint64_t now = static_cast<uint64_t>(game_flow_detail::currentTime());
    return game_flow_detail::configUInt(cfgkey::initgame_params_final) >= now ||
           game_flow_detail::configUInt(cfgkey::initgame_params_final_buy) >= now;
}

bool GameFlow::isNoPairMarkActive() const
{
    uint64_t now = static_cast<uint64_t>(game_flow_detail::currentTime());
    return game_flow_detail::configUInt(cfgkey::initgame_params_nonpaired) >= now ||
           game_flow_detail::configUInt(cfgkey::initgame_params_nonpaired_buy) >= now;
}

void GameFlow::rebuildElementIndex()
{
    rebuildMainChainCaches();
    registry_.refresh();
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

ProgressCounts GameFlow::getProgress()
{
    return ProgressCounts(static_cast<int32_t>(countMainChainElements(std::string(), true).first),
                          static_cast<int32_t>(countQuestElements(true).first),
                          static_cast<int32_t>(countPuzzleElements(true).first));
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

// ---------------------------------------------------------------- light changes

void GameFlow::setLightPower(uint64_t power)
{
    using namespace game_flow_detail;
    Config* store = config();
    if (store == nullptr || !isLightEdition())
        return;
    uint64_t old = getLightPowerRaw();
    if (power == old)
        return;
    uint64_t max = getMaxLightPowerRaw();
    uint64_t now = std::min(power, max);
    store->setUInt(cfgkey::initgame_params_light_power, now);
    if (now == 0 && store->getBool(cfgkey::glow_tutorial_enable))
        store->setUInt(kGlowEndCount, store->getUInt(kGlowEndCount) + 1);
    if (now == max)
        store->setUInt(kLightTimer, 0);
    else if (old == max || store->getUInt(kLightTimer) == 0)
        store->setInt(kLightTimer, currentTime());
    sendNamedEvent(kPentagramPowerChanged);
}

unsigned GameFlow::getReactionCost(const ReactionResult& results)
{
    bool regular = getLightType() == 1;
    uint64_t newCost = game_flow_detail::configUInt(regular ? cfgkey::lightpower_inc_by_regular_new
                                                            : cfgkey::lightpower_inc_by_advanced_new) &
                       0xFF;
    uint64_t oldCost = game_flow_detail::configUInt(regular ? cfgkey::lightpower_inc_by_regular_old
                                                            : cfgkey::lightpower_inc_by_advanced_old) &
                       0xFF;
    Game* game = getCurrentGame();
    const Game::ElementMap* opened = game != nullptr ? &game->getOpenedAvailableElements() : nullptr;
    // The sum stops at 255, the most light there can be: many new results empty
    // the light instead of wrapping round to a small cost.
    unsigned cost = 0;
    for (const std::string& name : results) {
        if (name.empty())
            continue;
        bool known = opened != nullptr && opened->find(name) != opened->end();
        cost = static_cast<unsigned>(std::min<uint64_t>(255, cost + (known ? oldCost : newCost)));
    }
    return cost;
}

int GameFlow::react(const ReactionSource& sources, const ReactionResult& results)
{
    Game* game = getCurrentGame();
    if (game == nullptr)
        return 0;
    uint64_t power = getLightPower();
    game->setGhostMode(!game->hasEnoughLight());
    if (game->isMainGame() && getLightType() != 3) {
        unsigned cost = getReactionCost(results);
        if (cost != 0)
            setLightPower(power < cost ? 0 : (power - cost) & 0xFF);
    }
    game->react(sources);
    return 0;
}

void GameFlow::regenerateLight()
{
    // The regeneration rules come with the light scripts.
}

// ---------------------------------------------------------------- per frame and events

void GameFlow::update(JTime frameTime)
{
    // The light display eases here once it exists.
    registry_.saveFiles();
    Game* game = getCurrentGame();
    if (game == nullptr)
        return;
    game->setClock(game_flow_detail::currentTime());
    game->update(frameTime);
    runEpisodeStep();
}

bool GameFlow::onEvent(const Event&)
{
    // "pentagram_power_changed" restarts the light display's easing once it exists.
    return false;
}

void GameFlow::runEpisodeStep()
{
    // The episode conditions run here with the episode scripts.
}
