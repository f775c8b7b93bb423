/*
 * Owns one Game per package, tracks which one is current and runs its episode script one step per
 * frame. Loading builds the games from the package files, and the script's commands then unlock,
 * complete or switch packages and ask for screens through the stored layout request. The flow also
 * keeps the light: reactions spend it, time brings it back, and how fast depends on the elements
 * opened in the first package chain. Those element counts are cached, so code that changes opened
 * elements must drop them, directly or through the subscribed events.
 */
#include "model/GameFlow.h"

#include "core/BalanceAmount.h"
#include "core/Command.h"
#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Device.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/CSVParser.h"
#include "core/Factory.h"
#include "core/Json.h"
#include "core/MessageQueue.h"
#include "core/StringUtils.h"
#include "core/TextFormat.h"
#include "platform/audio/SoundManager.h"
#include "model/Game.h"
#include "model/GlowEndCount.h"
#include "model/GotoBankHandler.h"
#include "model/ModelFiles.h"
#include "model/ModelServices.h"
#include "model/conditions/ConditionClasses.h"
#include "resources/ImageManager.h"
#include "ui/LayoutManager.h"
#include "utils/ofUtils.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace game_flow_detail {

const char* const kLightTimer = "light_timer";
const char* const kEpisodeNameProperty = "initgame_params_episode_name";
const std::string kChangeFlagNewEvent = "e_change_flag_new";
const std::string kGameStatusChangeEvent = "game_status_change";
const std::string kGameUnlockedEvent = "e_game_unlocked";
const char* const kGlowConfig = "divine_glow_config";
const char* const kReactionResultMessage = "REACTION_RESULT";

// The episode words that take the player away from the package's game screen.
bool leadsAway(const std::string& word)
{
    // settleCompletionExits marks these words as done in a completed package, so that an exit the
    // player never took does not pull them away later.
    return word == "show_teaser" || word == "show_layout" || word == "finish" || word == "next_episode";
}

// "game_status_change": the game flow sends it with the current game as data;
// the trace shows the package and its new status.
class GameStatusEvent : public Event {
public:
    // The status is held as a copy of its own, so the trace text does not depend on the property
    // of the game changing later.
    GameStatusEvent(GameFlow* flow, Game* game, const std::string& status)
        : Event(kGameStatusChangeEvent, EventValue(flow), EventValue(game)), status_(status)
    {
    }
    std::string valuesText() const override
    {
        const Game* game = data.object<Game>();
        std::string package = game != nullptr && game->getEpisode() != nullptr ? game->getEpisode()->getName() : "";
        return quoteField(package) + " " + quoteField(status_);
    }

private:
    std::string status_;
};

// The integer member of the glow configuration, or `fallback` when it is
// missing or of another type.
int64_t glowInteger(const JsonNode& node, int64_t fallback)
{
    return node.type() == JSON_INT ? node.asInt() : fallback;
}

Config* config()
{
    ModelServices* services = ModelServices::instance();
    return services != nullptr ? services->getConfig() : nullptr;
}

uint64_t configUInt(const std::string& key)
{
    Config* store = config();
    return store != nullptr ? store->getUInt(key) : 0;
}

int64_t currentTime()
{
    ModelServices* services = ModelServices::instance();
    // Unlike GameClock, this falls back to 0 and not to the wall clock when there is no frame
    // time.
    return services != nullptr ? services->getFrameTime().value_or(0) : 0;
}

// The text of a localisation key; the key itself until string tables exist.
std::string localized(const std::string& key)
{
    return key;
}

} // namespace game_flow_detail

GameFlow::GameFlow()
{
    // The first subscription drives the light animation; the other three drop the cached element
    // counts in onEvent.
    subscribe(kPentagramPowerChanged);
    subscribe(kEventElementOpened);
    subscribe(kEventGameReset);
    subscribe(game_flow_detail::kGameUnlockedEvent);
}

GameFlow::~GameFlow()
{
    // The write callbacks capture this object and walk registry_ and games_, so their registration
    // goes before either of them is taken down.
    writes_.reset();
    registry_.unsubscribeAll();
    games_.clear();
}

// ---------------------------------------------------------------- loading

void GameFlow::load()
{
    ModelServices* services = ModelServices::instance();
    SchedulerTime* scheduler = services != nullptr ? services->getScheduler() : nullptr;
    // Without a scheduler nothing is loaded, and a later call can still do the whole work.
    if (scheduler == nullptr)
        return;
    pentagram_.start(*scheduler);
    registry_.start();
    UnreadableData unreadable;
    if (!logicGame_.load(services->getGameDataPath(kGameFile), &unreadable)) {
        // A file of the packages cannot be read now: no package is built
        // (none is saved, completed or unlocked from empty data), and the
        // device ends the program where it has one of its own.
        if (Device* device = Device::instance())
            device->endForUnreadableData(unreadable.path, unreadable.why);
        ofLog(OF_LOG_ERROR, "game flow: %s cannot be read now (%s); no package is built", unreadable.path.c_str(),
              unreadable.why.c_str());
        return;
    }
    // Packages that already have a game are kept, so calling load twice does not replace games
    // that other code points to.
    for (const std::string& name : logicGame_.getPackageNames())
        if (games_.find(name) == games_.end())
            createGame(name);
    if (unlockOffers_ == nullptr && !games_.empty()) {
        unlockOffers_.reset(im::Factory::create<UnlockOffers>(UnlockOffers::kFactoryName));
        if (unlockOffers_ != nullptr)
            unlockOffers_->init();
    }
    // Both steps need every game in place: the kids-safe setting goes to each of them, and a
    // finished package may unlock one that was created after it.
    applyKidsSafe();
    unlockByFinishedPackages();
    registry_.saveFiles();
    // Registered once and kept through reload, because clear leaves writes_ alone. The first
    // callback retries failed writes; the second writes every package whether or not its last
    // write failed.
    if (!writes_.active())
        writes_ = WriteRegistry::add("packages", {[this](bool ending) { saveUnsavedFiles(ending); },
                                                  [this] {
                                                      // Nothing to write while no package is loaded.
                                                      if (games_.empty())
                                                          return;
                                                      registry_.writeFiles();
                                                      for (auto& entry : games_)
                                                          entry.second->saveToFile();
                                                  }});
    // All three values start equal, so the light is shown at its level at once and does not climb
    // from 0.
    lightStart_ = lightShown_ = lightTarget_ = getLightPercent();
    lightAnimating_ = false;
}

void GameFlow::createGame(const std::string& name)
{
    LogicEpisode* episode = logicGame_.getEpisode(name);
    if (episode == nullptr)
        return;
    // A type without a game class of its own (quests, event packages) plays as
    // a plain package.
    Game* created = im::Factory::create<Game>(episode->getGameType());
    // The factory hands over a raw pointer, which is owned from here on.
    std::unique_ptr<Game> game(created != nullptr ? created : new Game);
    // The element table must exist before the save is read into it, so init comes before load.
    game->init(episode);
    Game* raw = game.get();
    // The game enters games_ before it loads, so a lookup by name during loading already finds it.
    games_.emplace(name, std::move(game));
    forgetMainChainCounts();
    raw->load(Game::LOAD_OPEN);
    raw->setClock(game_flow_detail::currentTime());
    // Progress beyond the elements a package came with, or its completion, shows that it was
    // played. Such a package is unlocked even when its save does not say so.
    if (raw->getProgress(false, false).first != 0)
        raw->setUnlocked(true);
}

void GameFlow::unlockByFinishedPackages()
{
    // Repeats the "unlock" commands of the "check_finish" condition for packages completed
    // earlier. If A is completed and its condition holds "unlock B", a B that is still locked
    // opens now. It calls setUnlocked directly, so no notification is sent, and the done flags of
    // the commands are neither read nor changed.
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
    // Without games there is nothing to rebuild, so this does not stand in for the first load.
    if (games_.empty())
        return;
    clear();
    load();
}

void GameFlow::clear()
{
    // The games go before logicGame_.clear(), because they hold pointers to episodes they do not
    // own.
    games_.clear();
    forgetMainChainCounts();
    registry_.unsubscribeAll();
    registry_.clearMain();
    logicGame_.clear();
    currentGameName_.clear();
    currentIsMain_ = false;
    // The layout request and the pending command point to commands inside the episodes, so both
    // are dropped together with the package data.
    showLayout_ = ShowLayout();
    pendingCommand_ = nullptr;
    // Cached screens may point into the old games.
    if (ModelServices* services = ModelServices::instance()) {
        if (LayoutManager* layouts = services->getLayoutManager())
            layouts->purgeUnusedLayouts();
    }
}

// ---------------------------------------------------------------- packages

Game* GameFlow::getGame(const std::string& name) const
{
    // The empty name stands for "no package", which is how a cleared current game answers null.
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
    // Choosing the package that is already current skips the reload and only runs a script step.
    // An unknown name changes nothing and runs no step.
    if (name != currentGameName_) {
        Game* game = getGame(name);
        if (game == nullptr)
            return;
        // The name is switched before load, so code that asks for the current game while it loads
        // gets the new one.
        currentGameName_ = name;
        currentIsMain_ = game->getGameType() == GameTypes::kMain;
        pendingCommand_ = nullptr;
        forgetMainChainCounts();
        // The state is read from the save again at each switch, so whatever must survive has to be
        // written before this call.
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
    // Looks in turn at the first package's property, the configuration, and the chain. With a
    // chain of A, B and C where only A is completed the answer is B; when all are completed it is
    // the last one, C. A stored name is returned without checking that such a package exists.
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
    // The choice is kept as a property of the first package, whichever package is named, and
    // written at once. Without a first package it is not kept.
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
    // An already unlocked game is returned as it is, so callers get null only for an unknown name.
    if (game == nullptr || game->isUnlocked())
        return game;
    game->setUnlocked(true);
    // The property is set at the first unlock even when that one is silent or has no text. A
    // package that is locked and unlocked again therefore sends no late notification.
    if (!game->getBool("sendUnlockNotification")) {
        game->set("sendUnlockNotification", "1");
        game->saveToFile();
        const LogicEpisode* episode = game->getEpisode();
        std::string message = episode != nullptr ? episode->getString("unlockNotificationMsg") : std::string();
        std::string gameName = episode != nullptr ? episode->getString("gameName") : std::string();
        ModelServices* services = ModelServices::instance();
        // A notification needs both the message and the game name; the icon may be empty.
        if (!silent && services != nullptr && !message.empty() && !gameName.empty())
            services->addNotification(message, gameName, episode->getString("unlockNotificationIcon"));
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
        // For links A to B to A, the second visit to A fails to insert and ends the walk after two
        // resets.
        if (!reset.insert(next).second)
            break;
        forgetMainChainCounts();
        game->load(Game::LOAD_RESET);
        if (game->getEpisode() == nullptr || !game->getEpisode()->isResetNext())
            break;
        next = logicGame_.getNext(next);
    }
    // A command waiting for its screen is forgotten, so a restarted script carries it out from the
    // beginning.
    pendingCommand_ = nullptr;
    // The made reactions of the chain were gathered before the reset, so they are collected anew.
    rebuildMainChainCaches();
}

void GameFlow::inheritProgress(const std::string& source, const std::string& target)
{
    Game* from = getGame(source);
    Game* to = getGame(target);
    if (from == nullptr || to == nullptr)
        return;
    // Only the receiving package changes and is written; the source is just read.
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
    forgetMainChainCounts();
    // No package is current afterwards. The next setCurrentGame therefore takes the full path with
    // its reload, even for the package that was current before.
    currentGameName_.clear();
    currentIsMain_ = false;
    registry_.refresh();
    rebuildMainChainCaches();
}

bool GameFlow::isBlockedByKidsSafe(const std::string& name) const
{
    Game* game = getGame(name);
    Config* config = game_flow_detail::config();
    // Blocked only while both hold: the package is marked "adult" and the kids-safe option is on.
    // Without a configuration nothing is blocked.
    return game != nullptr && game->getEpisode() != nullptr && game->getEpisode()->getBool("adult") &&
           config != nullptr && config->getBool(cfgkey::options_kids_safe);
}

void GameFlow::clearNewFlagForType(const std::string& gameType)
{
    bool changed = false;
    for (const auto& [name, game] : games_) {
        if (game->getGameType() != gameType || !game->getBool("new"))
            continue;
        // Only packages that carried the flag are written, and one event after the loop covers all
        // of them.
        game->set("new", "0");
        game->saveToFile();
        changed = true;
    }
    if (changed)
        sendNamedEvent(game_flow_detail::kChangeFlagNewEvent, EventValue(this));
}

// ---------------------------------------------------------------- hints, ghosts, screens

namespace game_flow_detail {

// The installed services when they hold the named good; null otherwise.
ModelServices* goodsWith(const std::string& name)
{
    ModelServices* services = ModelServices::instance();
    return services != nullptr && services->hasGood(name) ? services : nullptr;
}

} // namespace game_flow_detail

int64_t GameFlow::getHintCount(int number) const
{
    std::string name = "hint" + std::to_string(number);
    ModelServices* goods = game_flow_detail::goodsWith(name);
    // The amount is unsigned, so it is capped before the cast; a larger one would otherwise turn
    // negative.
    return goods != nullptr ? static_cast<int64_t>(std::min<uint64_t>(goods->getGoodAmount(name), INT64_MAX)) : 0;
}

void GameFlow::useHint(int number)
{
    std::string name = "hint" + std::to_string(number);
    if (ModelServices* goods = game_flow_detail::goodsWith(name)) {
        // Without the good nothing is consumed, counted or announced, but the sound at the end
        // still plays.
        goods->consumeGood(name, 1);
        Game* game = getCurrentGame();
        // Uses are counted only for packages of the main type. The property is set without a write
        // here, so it waits for the package's next save.
        if (game != nullptr && game->getGameType() == GameTypes::kMain)
            game->set("HINT_USED", std::to_string(static_cast<int64_t>(game->getInt("HINT_USED", 0)) + 1));
        sendNamedEvent(kEventHintUse, EventValue(this), goods->getGoodEventValue(name));
    }
    ModelServices* services = ModelServices::instance();
    if (SoundManager* sounds = services != nullptr ? services->getSoundManager() : nullptr)
        sounds->playSound("hint", false);
}

LogicReactionInfo GameFlow::getHintReaction()
{
    Game* game = getCurrentGame();
    return game != nullptr ? game->getHintReaction() : LogicReactionInfo();
}

bool GameFlow::openGhostElementForMana(const std::string& element, int64_t price)
{
    Game* game = getCurrentGame();
    ModelServices* goods = game_flow_detail::goodsWith("mana");
    if (game == nullptr || goods == nullptr)
        return false;
    // A negative price is treated as 0; cast directly, it would become a huge unsigned cost.
    uint64_t cost = price > 0 ? static_cast<uint64_t>(price) : 0;
    Config* store = game_flow_detail::config();
    bool unlimited = store != nullptr && store->getBool(cfgkey::mana_unlimited_purchased);
    // The unlimited purchase lifts only this check; the cost is still passed to consumeGood below.
    if (goods->getGoodAmount("mana") < cost && !unlimited) {
        showNotEnoughManaBox();
        return false;
    }
    goods->consumeGood("mana", cost);
    // Stamp 0 makes the element a real one, and setGhostTime saves the package. The event follows,
    // so its listeners see an element that is no ghost any more; this flow is one of them and
    // drops its cached counts.
    game->setGhostTime(element, 0);
    if (Game::ElementInfo* info = game->findElement(element))
        sendNamedEvent(kEventElementOpened, EventValue(game), EventValue(info));
    if (store != nullptr)
        store->setUInt(cfgkey::ghost_element_unlocks_count, store->getUInt(cfgkey::ghost_element_unlocks_count) + 1);
    return true;
}

void GameFlow::showNotEnoughManaBox()
{
    ModelServices* services = ModelServices::instance();
    if (services == nullptr)
        return;
    // The handler deletes itself when its box closes; a box never made never closes.
    auto handler = std::make_unique<GotoBankHandler>();
    Device* device = Device::instance();
    // With in-app support the box offers a yes button besides cancel; without it the player can
    // only close the box.
    JMessageBox* box = device != nullptr && device->hasInAppSupport()
                           ? services->showMessageBox(handler.get(), 0, "ENOUGH_MANA", "MESSAGEBOX_YES",
                                                      "MESSAGEBOX_CANCEL")
                           : services->showMessageBox(handler.get(), 0, "SHOP_NO_MANA", "MESSAGEBOX_CANCEL", "");
    if (box != nullptr)
        handler.release();
}

void GameFlow::setShowLayout(const std::string& layout, const std::string& param, Command* command)
{
    showLayout_.layout = layout;
    showLayout_.param = param;
    showLayout_.command = command;
    // A null command leaves pendingCommand_ alone on purpose. runEpisodeStep resets the request
    // that way at every step, and an "open_element" command must still be recognised as already
    // started.
    if (command != nullptr)
        pendingCommand_ = command;
}

void GameFlow::onShowLayoutDone()
{
    if (showLayout_.command == nullptr)
        return;
    // This ends the wait of a screen command: the next script step finds it done and goes on to
    // the following one. The package is saved at once, so the screen is not asked for again after
    // a restart.
    showLayout_.command->completed = true;
    showLayout_.command = nullptr;
    pendingCommand_ = nullptr;
    if (Game* game = getCurrentGame())
        game->saveToFile();
}

bool GameFlow::queueNextLocation()
{
    ModelServices* services = ModelServices::instance();
    MessageQueue* messages = services != nullptr ? services->getMessageQueue() : nullptr;
    if (messages == nullptr)
        return true;
    // An older announcement is removed even when no package follows, so at most the newest
    // location waits in the queue. The answer is true in every case.
    messages->clearMessages(kShowLocation);
    std::string next = getCurrentGame() != nullptr ? logicGame_.getNext(currentGameName_) : std::string();
    if (!next.empty()) {
        messages->addMessage(kShowLocation, next);
        services->postFirstShowPlanet(next);
    }
    return true;
}

void GameFlow::showSwitchedToEpisode()
{
    ModelServices* services = ModelServices::instance();
    MessageQueue* messages = services != nullptr ? services->getMessageQueue() : nullptr;
    if (messages == nullptr)
        return;
    // The message is taken from the queue before the checks, so one that names another package is
    // used up without a box.
    std::string shown = messages->popMessage(kShowLocation);
    Game* game = getCurrentGame();
    if (game == nullptr || shown != currentGameName_ || game->getEpisode() == nullptr)
        return;
    std::string text = switchedToEpisodeText(game_flow_detail::localized("SWITCHED_TO_EPISODE"),
                                             game_flow_detail::localized(game->getEpisode()->getString("gameName")));
    services->showMessageBox(nullptr, 0, text, "MESSAGEBOX_CONTINUE", "");
}

std::string GameFlow::switchedToEpisodeText(const std::string& format, const std::string& episodeName)
{
    // Every "%" except "%%" and the first "%s" is doubled, so the formatter
    // leaves it as it is instead of reading an argument that is not there.
    std::string safe;
    safe.reserve(format.size() + 8);
    bool nameUsed = false;
    for (size_t i = 0; i < format.size(); ++i) {
        // For example, "50% %s" becomes "50%% %s", and in "%s %s" the second mark becomes "%%s",
        // which prints as a plain "%s". A "%" at the very end has no next character and is doubled
        // too.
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
            // Skips the character already copied; otherwise the second half of "%%" would be read
            // as the start of a new mark.
            ++i;
        } else {
            safe += "%%";
        }
    }
    // The name is passed only when the text has a place for it, so the arguments match the marks.
    return nameUsed ? formatText(safe, episodeName) : formatText(safe);
}

// Both marks are asked for by every element picture in every frame: their
// keys are made once.
bool GameFlow::isFinalMarkActive() const
{
    static const std::string kFinal = cfgkey::initgame_params_final;
    static const std::string kFinalBuy = cfgkey::initgame_params_final_buy;
    uint64_t now = static_cast<uint64_t>(game_flow_detail::currentTime());
    // Either stamp is enough, and its own second still counts: with stamps 1000 and 0 the mark
    // shows at 1000 and is gone at 1001.
    return game_flow_detail::configUInt(kFinal) >= now || game_flow_detail::configUInt(kFinalBuy) >= now;
}

bool GameFlow::isNoPairMarkActive() const
{
    static const std::string kNonPaired = cfgkey::initgame_params_nonpaired;
    static const std::string kNonPairedBuy = cfgkey::initgame_params_nonpaired_buy;
    uint64_t now = static_cast<uint64_t>(game_flow_detail::currentTime());
    // The same inclusive comparison as for the final mark, with its own two stamps.
    return game_flow_detail::configUInt(kNonPaired) >= now || game_flow_detail::configUInt(kNonPairedBuy) >= now;
}

void GameFlow::rebuildElementIndex()
{
    rebuildMainChainCaches();
    registry_.refresh();
}

// ---------------------------------------------------------------- reactions of the first chain

void GameFlow::rebuildMainChainCaches()
{
    // Both sets are built from nothing, because a reset or a kids-safe change can take reactions
    // away. Between rebuilds onMainReactionMade only adds to the made set.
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
    // Keeps the made set current without a rebuild after each reaction; packages of other types
    // are left out.
    if (game != nullptr && game->getGameType() == GameTypes::kMain)
        mainChainMade_.insert(reaction);
}

bool GameFlow::areAllReactionsMade(const std::string& element) const
{
    for (const LogicReactionInfo& reaction : mainChainAvailable_) {
        // An empty name asks about the whole chain. A name limits the test to reactions that use
        // the element as a source, not as a result, so an element that is no source of any of them
        // gives true.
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
    // Sets of names make an element that occurs in several packages count once. Packages after
    // stopPackage still add to the total but no longer to the opened ones. If A has 10 elements
    // with 4 opened, B has 10 others with 3 opened, and A is the stop, the result is (4, 20).
    std::set<std::string> opened;
    std::set<std::string> total;
    bool passed = false;
    for (const std::string& name : packages) {
        Game* game = getGame(name);
        if (game == nullptr)
            continue;
        const std::set<std::string>& start = game->getEpisode()->getStartElements();
        // Start elements are judged per package: one that A starts with is still counted when B
        // has it as an ordinary element.
        auto counted = [&start, includeStart](const std::string& element) {
            return includeStart || start.find(element) == start.end();
        };
        for (const auto& [element, info] : game->getAvailableElements())
            if (counted(element))
                total.insert(element);
        // A locked package adds to the total only, whatever its save holds as opened.
        if (game->isUnlocked() && !passed)
            for (const auto& [element, info] : game->getOpenedAvailableElements())
                if (counted(element))
                    opened.insert(element);
        // Set after the package's own elements were added, so the stop package itself is included.
        // An empty stop name never ends the counting.
        if (!stopPackage.empty() && name == stopPackage)
            passed = true;
    }
    return Counts(opened.size(), total.size());
}

GameFlow::Counts GameFlow::countMainChainElements(const std::string& package, bool includeStart)
{
    // The light period and the progress ask for these counts repeatedly, so each pair of package
    // and flag is worked out once. forgetMainChainCounts must run whenever availability, opened
    // elements or locks change, or old numbers are returned.
    auto key = std::make_pair(package, includeStart);
    auto cached = mainChainCounts_.find(key);
    if (cached != mainChainCounts_.end())
        return cached->second;
    Counts counts = countElements(logicGame_.getChain(logicGame_.getFirstPackageName(), true), package, includeStart);
    mainChainCounts_.emplace(std::move(key), counts);
    return counts;
}

GameFlow::Counts GameFlow::countChainElements(const std::string& package, bool includeStart)
{
    // The empty name means the first chain and uses its cache. For a named package the chain is
    // counted afresh at each call, with the opened elements taken up to and including that
    // package.
    if (package.empty())
        return countMainChainElements(package, includeStart);
    return countElements(logicGame_.getChain(package, true), package, includeStart);
}

GameFlow::Counts GameFlow::countElementsOfType(const std::string& gameType, bool includeStart)
{
    std::vector<std::string> packages;
    for (const auto& [name, game] : games_)
        if (game->getEpisode() != nullptr && game->getEpisode()->getGameType() == gameType)
            packages.push_back(name);
    // There is no stop package, so the opened elements of each unlocked package of the type count.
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
    // Only the opened halves of the three counts are used, start elements included.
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
    // Type 3 means that reactions cost no light: react skips the payment for it. Outside the light
    // editions this is the fixed answer.
    return isLightEdition() ? game_flow_detail::configUInt(cfgkey::initgame_params_light_type) : 3;
}

uint64_t GameFlow::getLightPowerRaw() const
{
    // Outside the light editions the maximum stands in for the power, so the light reads as full
    // there.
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
    // The cast cuts the fraction off: power 51 of 200 is 25.5 and gives 25.
    return static_cast<int>(percent);
}

// ---------------------------------------------------------------- light changes

void GameFlow::setLightPower(uint64_t power)
{
    using namespace game_flow_detail;
    Config* store = config();
    // Outside the light editions the stored power is never changed here, and no event is sent.
    if (store == nullptr || !isLightEdition())
        return;
    uint64_t old = getLightPowerRaw();
    if (power == old)
        return;
    uint64_t max = getMaxLightPowerRaw();
    // Callers may pass more than the maximum, as regenerateLight does after a long pause; the
    // excess is cut off here.
    uint64_t now = std::min(power, max);
    store->setUInt(cfgkey::initgame_params_light_power, now);
    if (now == 0 && store->getBool(cfgkey::glow_tutorial_enable))
        incrementGlowEndCount();
    // The timer holds the moment from which regeneration counts. Full light clears it to 0, and
    // leaving full light or finding no stamp starts it now. In other cases the running stamp
    // stays, so spending light does not lose the time already waited.
    if (now == max)
        store->setUInt(kLightTimer, 0);
    else if (old == max || store->getUInt(kLightTimer) == 0)
        store->setInt(kLightTimer, currentTime());
    // onEvent receives this and starts the animation, so the new power must already be stored.
    sendNamedEvent(kPentagramPowerChanged);
}

unsigned GameFlow::getReactionCost(const ReactionResult& results)
{
    // Type 1 uses the regular pair of costs and other types the advanced pair; each cost is cut to
    // its low 8 bits.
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
        // A result already opened takes the cheaper or dearer "old" setting, the others the "new"
        // one. With 5 for new and 1 for old, two new results and one known cost 11. Without a
        // current game all results count as new.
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
    // Ghost mode is settled before the payment below, so it depends on the light the player had
    // and not on what this reaction leaves.
    game->setGhostMode(!game->hasEnoughLight());
    if (game->isMainGame() && getLightType() != 3) {
        // The cost has to be worked out before game->react opens the results; afterwards they
        // would all count as known.
        unsigned cost = getReactionCost(results);
        // Light never goes below 0: with power 10 and cost 15 it ends at 0, and the reaction still
        // takes place.
        if (cost != 0)
            setLightPower(power < cost ? 0 : (power - cost) & 0xFF);
    }
    game->react(sources);
    return 0;
}

void GameFlow::regenerateLight()
{
    using namespace game_flow_detail;
    Config* store = config();
    if (store == nullptr || !isLightEdition())
        return;
    const int64_t now = currentTime();
    const int64_t stamp = store->getInt(kLightTimer);
    const uint64_t power = getLightPowerRaw();
    const uint64_t max = getMaxLightPowerRaw();
    // A full light without a running stamp has nothing to regenerate; working
    // it out anyway would rewrite the configuration at every tick.
    if (power == max && stamp == 0)
        return;
    // A clock behind the stamp would give a negative wait, so nothing changes until the time has
    // caught up.
    if (now < stamp)
        return;
    int64_t period = getLightPeriod();
    // Exact in 64 bits; the arithmetic of units and rest is single precision.
    const float elapsed = static_cast<float>(static_cast<uint64_t>(now) - static_cast<uint64_t>(stamp));
    // Whole units only: 250 seconds at a period of 100 give 2. A period of 0 gives the maximum,
    // which fills the light.
    const uint64_t units = period == 0 ? max : static_cast<uint64_t>(elapsed / static_cast<float>(period));
    // Less than one unit has passed; the stamp stays as it is, so the waiting time keeps adding
    // up.
    if (units == 0)
        return;
    uint64_t target = power + units;
    float rest = elapsed;
    if (period != 0) {
        float periods = std::floor(elapsed / static_cast<float>(period));
        const uint64_t threshold = getLightThreshold();
        // With power 3, threshold 5, period 10 and 100 seconds gone, the first 2 units take 20
        // seconds and leave 80. At a slow period of 40 these give 2 more units, so the target is 7
        // and no time is left over.
        if (stamp != 0 && power < threshold && power + units >= threshold) {
            // Up to the threshold at the fast rate, the rest at the slow one.
            rest = elapsed - static_cast<float>(threshold - power) * static_cast<float>(period);
            // The power is stored before the period is asked for again, because getLightPeriod
            // picks the rate by comparing the stored power with the threshold.
            setLightPower(threshold);
            period = getLightPeriod();
            if (period != 0) {
                periods = std::floor(rest / static_cast<float>(period));
                target = threshold + static_cast<uint64_t>(rest / static_cast<float>(period));
            } else {
                target = threshold + max;
            }
        }
        // What remains is the part of a period not yet used up, for example 50 of 250 seconds at a
        // period of 100.
        rest -= static_cast<float>(period) * periods;
    }
    // The new stamp in double precision: at today's clock a float is off by
    // up to two minutes.
    store->setInt(kLightTimer, static_cast<int64_t>(static_cast<double>(now) - static_cast<double>(rest)));
    setLightPower(target);
}

int64_t GameFlow::getLightPeriod()
{
    using namespace game_flow_detail;
    Config* store = config();
    Json glow(store != nullptr ? store->getString(kGlowConfig) : std::string());
    const uint64_t increment = getLightIncrementRaw();
    uint64_t period = 0;
    // The period is in seconds per unit of light. Below the threshold it follows the progress in
    // the first chain; from the threshold on it is one configured time.
    if (getLightPowerRaw() < getLightThreshold()) {
        // These defaults hold for each value that the configuration leaves out or gives with
        // another type.
        int64_t reloadTime = 86000;
        int64_t speedStart = 150;
        int64_t speedEnd = 40;
        for (JsonNode member = glow.firstChild(); !member.isNull(); member.next()) {
            const std::string name = member.name();
            if (name == "reload_time")
                reloadTime = glowInteger(member, reloadTime);
            else if (name == "reload_speed_start")
                speedStart = glowInteger(member, speedStart);
            else if (name == "reload_speed_end")
                speedEnd = glowInteger(member, speedEnd);
        }
        Counts counts = countMainChainElements(std::string(), false);
        const uint64_t opened = counts.first;
        const uint64_t total = counts.second;
        // A mean of the two speeds, weighted by opened and unopened elements. With the defaults
        // and 100 elements, none opened gives 86000 * 100 / 15000 = 573, so 5730, and all opened
        // gives 2150, so 21500. The light thus returns more slowly as the player advances.
        const uint64_t divisor =
            static_cast<uint64_t>(speedEnd) * opened + static_cast<uint64_t>(speedStart) * (total - opened);
        // The division is done before the factor 10, so the result is always a multiple of 10. An
        // empty chain has divisor 0 and gives period 0.
        period = (divisor == 0 ? 0 : static_cast<uint64_t>(reloadTime) * total / divisor) * 10;
    } else {
        period = static_cast<uint64_t>(glowInteger(glow.get("reload_time_after_updatable"), 0));
        // A missing, mistyped or zero setting means one hour.
        if (period == 0)
            period = 3600;
    }
    // The time above is for one whole increment and is split over its units: 3600 with an
    // increment of 10 gives 360. Without an increment the period is 0.
    period = increment == 0 ? 0 : period / increment;
    // Kept for getSecondsToNextLight, which would otherwise parse the configuration at each call.
    lightPeriod_ = static_cast<int64_t>(period);
    return lightPeriod_;
}

int64_t GameFlow::getSecondsToNextLight()
{
    using namespace game_flow_detail;
    // A negative value means that no period has been worked out yet; later calls use the last one
    // stored.
    if (lightPeriod_ < 0)
        getLightPeriod();
    const int64_t period = static_cast<int32_t>(lightPeriod_);
    const int64_t power = static_cast<int32_t>(getLightPowerRaw());
    const int64_t increment = static_cast<int32_t>(getLightIncrementRaw());
    // Without an increment no unit comes back.
    if (increment == 0)
        return 0;
    Config* store = config();
    const int64_t stamp = store != nullptr ? store->getInt(kLightTimer) : 0;
    // Waits for the next multiple of the increment, not for a single unit. With stamp 1000, period
    // 10, increment 5 and power 7, 3 units are missing, so the moment is 1030; at 1010 this gives
    // 20. When that moment has passed, one round of period times increment is added: at 1040, -10
    // becomes 40.
    int64_t seconds = stamp + period * (increment - power % increment) - currentTime();
    if (seconds < 0)
        seconds += period * increment;
    return seconds;
}

int64_t GameFlow::getSecondsToFullLight()
{
    const int64_t missing = static_cast<int64_t>(getMaxLightPowerRaw()) - static_cast<int64_t>(getLightPowerRaw());
    // Takes the period that holds now for all missing units: 20 units at 360 seconds give 7200.
    // The call also refreshes the stored period.
    return missing * getLightPeriod();
}

void GameFlow::updateLightDisplay(JTime frameTime)
{
    if (!lightAnimating_)
        return;
    // Each second covers 35 percent of the whole distance, so the speed is constant within one
    // animation: from 20 to 60 it moves 14 per second and takes just under three seconds.
    const double step = frameTime.seconds() * std::fabs(lightStart_ - lightTarget_) * static_cast<double>(0.35f);
    // The bounds are swapped by direction, because std::clamp needs the lower one first. Clamping
    // also stops a long frame from overshooting the target.
    if (lightTarget_ > lightStart_)
        lightShown_ = std::clamp(lightShown_ + step, lightStart_, lightTarget_);
    else
        lightShown_ = std::clamp(lightShown_ - step, lightTarget_, lightStart_);
    // Close enough counts as arrived; the shown value then rests where it is, at most 0.1 away.
    if (std::fabs(lightShown_ - lightTarget_) <= 0.1)
        lightAnimating_ = false;
}

// ---------------------------------------------------------------- per frame and events

void GameFlow::saveUnsavedFiles(bool ending)
{
    // `ending` is passed on so that the files are tried at once, without waiting for the pause
    // after a failure.
    registry_.saveFiles(ending);
    // Saves that could not be written are tried again after a pause.
    for (auto& entry : games_)
        entry.second->saveIfUnsaved(ending);
}

void GameFlow::update(JTime frameTime)
{
    // The light display and the retried writes go on even when no package is current.
    updateLightDisplay(frameTime);
    saveUnsavedFiles();
    Game* game = getCurrentGame();
    if (game == nullptr)
        return;
    // The clock is set first, so the game's update and the script step both work with the time of
    // this frame.
    game->setClock(game_flow_detail::currentTime());
    game->update(frameTime);
    runEpisodeStep();
}

bool GameFlow::onEvent(const Event& event)
{
    if (event.name == kPentagramPowerChanged) {
        // The new animation starts at the previous target even if that was not reached yet;
        // updateLightDisplay then clamps the shown value into the new range.
        lightStart_ = lightTarget_;
        lightTarget_ = getLightPercent();
        lightAnimating_ = true;
    } else {
        // An element opened, a package reset, unlocked or locked.
        forgetMainChainCounts();
    }
    return false;
}

// ---------------------------------------------------------------- episode scripts

void GameFlow::runEpisodeStep()
{
    // The game current at the start: "next_episode" may make another one
    // current (and run its step) in the middle of this one.
    Game* game = getCurrentGame();
    if (game == nullptr)
        return;
    LogicEpisode* episode = game->getEpisode();
    const std::string layout = episode != nullptr ? episode->getLayout() : std::string();
    // The request is rebuilt at every step: first the default screen without a command, which a
    // waiting screen command below then replaces with its own.
    setShowLayout(layout.empty() ? "Groups" : layout, std::string(), nullptr);
    bool marked = false;
    // Commands that finish at once run one after another within a single step. The condition is
    // looked up again after each, since a command may have changed what is active. The loop ends
    // at the first command that stays undone, or when no condition is active.
    while (episode != nullptr) {
        LogicCondition* active = findActiveCondition(episode->getConditions());
        if (active == nullptr)
            break;
        Command* command = nullptr;
        for (Command& candidate : active->getCommands()) {
            if (!candidate.completed) {
                command = &candidate;
                break;
            }
        }
        runCommand(command);
        // An active condition whose commands are all done gives a null command, which ends the
        // step here and avoids an endless loop.
        if (command == nullptr || !command->completed)
            break;
        marked = true;
    }
    // Done flags reach the save at once: a crash must not run a reward twice.
    if (marked)
        game->saveToFile();
}

void GameFlow::settleCompletionExits(const std::string& package)
{
    Game* game = getGame(package);
    LogicEpisode* episode = game != nullptr ? game->getEpisode() : nullptr;
    if (episode == nullptr || !game->isCompleted())
        return;
    bool settled = false;
    for (auto& [id, condition] : episode->getConditions()) {
        std::vector<Command>& commands = condition->getCommands();
        // Only conditions whose own "complete" command has run are touched; exits in other
        // conditions still wait for their turn.
        const bool completedHere = std::any_of(commands.begin(), commands.end(), [](const Command& command) {
            return command.completed && command.cmd == "complete";
        });
        if (!completedHere)
            continue;
        for (Command& command : commands) {
            // If "complete" is done and "unlock" and "finish" are not, only "finish" is settled;
            // "unlock" stays to be run.
            if (command.completed || !game_flow_detail::leadsAway(command.cmd))
                continue;
            command.completed = true;
            settled = true;
            // A request of the settled command asks for nothing any more.
            if (showLayout_.command == &command)
                showLayout_.command = nullptr;
            if (pendingCommand_ == &command)
                pendingCommand_ = nullptr;
        }
    }
    if (settled)
        game->saveToFile();
}

int GameFlow::runCommand(Command* command)
{
    using namespace game_flow_detail;
    // Progress is reported through command->completed, which runEpisodeStep reads; it ignores the
    // returned number. A command that lacks a required parameter returns without being marked, so
    // its script waits there.
    if (command == nullptr)
        return 0;
    const std::string& word = command->cmd;
    const bool hasParam = !command->params.empty();

    // The screen requests run every frame until their screen has been shown:
    // they only store the parameter, without a copy of their own.
    if (word == "finish") {
        // The screen words are not marked here: onShowLayoutDone does that once the screen has
        // been shown.
        setShowLayout("MainMenu", std::string(), command);
        return 1;
    }
    if (word == "show_teaser") {
        if (hasParam)
            setShowLayout("Teaser", command->params[0], command);
        return 0;
    }
    if (word == "show_layout") {
        if (!hasParam)
            return 0;
        setShowLayout(command->params[0], std::string(), command);
        return 1;
    }

    const std::string param = hasParam ? command->params[0] : std::string();
    Game* game = getCurrentGame();
    ModelServices* services = ModelServices::instance();
    if (word == "open_element") {
        if (!hasParam)
            return 1;
        // While its screen is pending the command only asks for it again: the
        // screen gets one message and the element opens once.
        if (pendingCommand_ != command) {
            // Builds the message of a reaction with one new result, such as {"game": ...,
            // "results": [{"name": ..., "new": true}]}.
            Json result("");
            result.add("game", JSON_STRING).setString(currentGameName_);
            JsonNode entry = result.add("results", JSON_ARRAY).add("", JSON_OBJECT);
            entry.add("name", JSON_STRING).setString(param);
            entry.add("new", JSON_BOOL).setBool(true);
            if (MessageQueue* messages = services != nullptr ? services->getMessageQueue() : nullptr)
                messages->addMessage(kReactionResultMessage, result.toString(""));
            // Ghost stamp 0 opens it as a real element, and false keeps the count of an element
            // that is already opened.
            if (game != nullptr)
                game->openElement(param, 0, false);
        }
        // This also sets pendingCommand_, which is what makes the next step skip the block above.
        setShowLayout("ReactionResult", std::string(), command);
        return 1;
    }
    if (word == "teaser_shown") {
        if (game != nullptr)
            game->saveToFile();
        sendNamedEvent(kEventTeaserShown);
        command->completed = true;
        return 1;
    }
    if (word == "next_episode") {
        if (!hasParam)
            return 0;
        nextEpisode(*command);
        return 1;
    }
    if (word == "unlock") {
        if (!hasParam)
            return 0;
        unlockGame(param);
        command->completed = true;
        return 1;
    }
    if (word == "inherit_progress") {
        if (!hasParam)
            return 0;
        CSVParser row(',', '"');
        row.parseString(param);
        // The first cell names the source and the second the target. With fewer than two cells
        // nothing is inherited, but the command still counts as done.
        if (row.getColumnCount(0) >= 2)
            inheritProgress(row.getCell(0, 0), row.getCell(1, 0));
        command->completed = true;
        return 1;
    }
    if (word == "set_reaction_background") {
        if (!hasParam)
            return 0;
        if (ImageManager* images = services != nullptr ? services->getImageManager() : nullptr)
            images->preloadImage(param, false, false, 0);
        if (game != nullptr)
            game->set("REACTION_BACKGROUND_FILENAME", param);
        command->completed = true;
        return 1;
    }
    if (word == "complete") {
        Config* store = config();
        uint64_t reward = 0;
        // A reward is given only when the good exists and the setting can be read as an amount;
        // the package is completed either way.
        if (ModelServices* goods = game_flow_detail::goodsWith("mana"); goods != nullptr && store != nullptr &&
            BalanceAmount::readSetting(cfgkey::initgame_params_new_episode_reward,
                                       store->getString(cfgkey::initgame_params_new_episode_reward), reward))
            goods->addGood("mana", reward, false);
        completeCurrentGame();
        if (game != nullptr && game->getGameType() == GameTypes::kQuest && game->isCompleted() && services != nullptr)
            services->showFullscreenPromo();
        command->completed = true;
        return 1;
    }
    if (word == "enable_daily_bonus") {
        if (Config* store = config())
            store->setBool(cfgkey::social_net_db_enabled, true);
        command->completed = true;
        return 1;
    }
    if (word == "set_status") {
        if (game != nullptr) {
            // The property is set before the event goes out, so a listener that reads it from the
            // game gets the new status.
            game->set("game_status", param);
            GameStatusEvent event(this, game, param);
            sendEvent(&event);
        }
        command->completed = true;
        return 1;
    }
    if (word == "promo_dialog") {
        if (game != nullptr)
            game->saveToFile();
        sendNamedEvent(kPromoteGame, EventValue(this), EventValue(param));
        command->completed = true;
        return 1;
    }
    if (word == "add_element_to_open_list") {
        if (game != nullptr) {
            game->saveToFile();
            // An unknown element is passed over and the command is still marked, so a wrong name
            // does not stop the script.
            if (Game::ElementInfo* element = game->findElement(param))
                registry_.add(game, element);
        }
        command->completed = true;
        return 1;
    }
    // An unknown word stays not done: its condition waits on it.
    return 0;
}

void GameFlow::nextEpisode(Command& command)
{
    // Marked and saved before anything else, because setCurrentGame below runs a script step and
    // the switch must not be carried out twice.
    command.completed = true;
    if (Game* current = getCurrentGame())
        current->saveToFile();
    const std::string name = command.params[0];
    Game* next = getGame(name);
    // When the target is unknown or locked the player stays in the present package, and the
    // command counts as done all the same.
    if (next != nullptr && next->isUnlocked()) {
        const bool completed = next->isCompleted();
        forgetMainChainCounts();
        // A completed package starts again, while an unfinished one goes on from its save.
        next->load(completed ? Game::LOAD_RESET : Game::LOAD_REENTER);
        // LOAD_REENTER leaves the saving to its caller. It must happen before setCurrentGame,
        // which reads the file again when the package changes.
        next->saveToFile();
        if (completed)
            rebuildMainChainCaches();
        pendingCommand_ = nullptr;
        setCurrentGame(name);
    }
    // The current package may be another one by now, so it is looked up again and not taken from
    // above.
    if (Game* current = getCurrentGame())
        current->saveToFile();
}
