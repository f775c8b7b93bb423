/*
 * Carries an old configuration and its save files over into the current game. run takes the held
 * configuration and passes it to the subclass's convert, which builds its work from the helpers
 * here. The main one is walkPackages: it follows the package chain, unlocks main packages up to
 * the old limit, completes those before the old current episode and marks their start commands as
 * done. Progress is changed in Game objects and written by saveToFile, so changes have to come
 * before that call.
 */
#include "online/SaveConverter.h"

#include "core/Command.h"
#include "core/Config.h"
#include "core/Device.h"
#include "core/ServiceHooks.h"
#include "core/StringUtils.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "model/LogicCondition.h"
#include "model/LogicEpisode.h"
#include "model/LogicGame.h"
#include "model/conditions/Initial.h"
#include "platform/audio/MusicManager.h"
#include "platform/audio/SoundManager.h"
#include "screens/ScreenServices.h"
#include "shop/Commodity.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

SaveConverter::~SaveConverter() = default;

bool SaveConverter::isOldConfig(Config* old)
{
    Device* device = Device::instance();
    if (old == nullptr || device == nullptr)
        return false;
    std::string gameId = device->getGameID();
    // A "version" key rules a store out as old, and "max_episode" must be there. One game id also
    // needs both princess keys, the other needs nothing more, and any further id gives false.
    if (old->hasKey("version") || !old->hasKey("max_episode"))
        return false;
    if (gameId == "ZembleOrin")
        return old->hasKey("has_save_princess") && old->hasKey("passed_save_princess");
    return gameId == "ZembleVask";
}

bool SaveConverter::run(SaveConverter& converter, Config* current)
{
    if (current == nullptr)
        return false;
    // The unique_ptr deletes the taken store on every way out, so convert must not keep the
    // pointer it gets.
    std::unique_ptr<Config> old(current->takeHeldConfig());
    if (!old)
        return false;
    const bool converted = converter.convert(current, old.get());
    if (converted)
        current->clearHeldConfig();
    return converted;
}

bool SaveConverter::copyKey(const std::string& currentKey, Config* current, const std::string& oldKey, Config* old)
{
    // An absent old key leaves the current value alone instead of replacing it with an empty text.
    if (current == nullptr || old == nullptr || currentKey.empty() || !old->hasKey(oldKey))
        return false;
    current->setString(currentKey, old->getString(oldKey));
    return true;
}

bool SaveConverter::addKey(const std::string& currentKey, Config* current, const std::string& oldKey, Config* old)
{
    if (current == nullptr || old == nullptr || currentKey.empty() || !old->hasKey(oldKey))
        return false;
    // With 5 under the current key and 3 under the old one the result is 8. A second call would
    // add the 3 again, so call it once per conversion.
    current->setUInt(currentKey, current->getUInt(currentKey) + old->getUInt(oldKey));
    return true;
}

GameFlow* SaveConverter::gameFlow()
{
    return ScreenServices::gameFlow();
}

void SaveConverter::applySoundOptions(Config* current)
{
    const ServiceHooks* hooks = ServiceHooks::instance();
    if (current == nullptr || hooks == nullptr)
        return;
    // The options are read from the current configuration, so the caller has to copy the old keys
    // there first. Each manager is checked on its own, and one that is missing does not stop the
    // other.
    if (SoundManager* sounds = hooks->getSoundManager()) {
        sounds->setSoundsEnabled(current->getBool("options_sound"));
        sounds->setVoicesEnabled(current->getBool("options_voice"));
    }
    if (MusicManager* music = hooks->getMusicManager())
        music->setMusicEnabled(current->getBool("options_music"));
}

void SaveConverter::addFree(const std::string& good, uint64_t amount)
{
    if (Commodity* commodity = ScreenServices::commodity(good))
        commodity->add(amount, false);
}

bool SaveConverter::readDocument(const std::string& file, std::string& text)
{
    // Cleared before the checks, so a caller that reuses its string finds no stale text when a
    // service is missing.
    text.clear();
    const ServiceHooks* hooks = ServiceHooks::instance();
    Device* device = Device::instance();
    if (hooks == nullptr || device == nullptr)
        return false;
    return device->readFile(hooks->getDocumentsPath(file), text);
}

std::string SaveConverter::walkPackages(Config* old)
{
    GameFlow* flow = gameFlow();
    if (flow == nullptr || old == nullptr)
        return std::string();
    const int64_t maxEpisode = old->getInt("max_episode");
    const int64_t currentEpisode = old->getInt("episode");
    LogicGame& logic = flow->getLogicGame();
    const std::vector<std::string> chain = logic.getChain(logic.getFirstPackageName(), true);
    std::string episodeName;
    // Both old numbers count main packages from 1. With "max_episode" 3 and "episode" 2, the first
    // package is completed, the second is the one returned, and the third is unlocked with its
    // intro done but not completed.
    int64_t index = 1;
    for (const std::string& package : chain) {
        if (index > maxEpisode)
            break;
        const LogicEpisode* episode = logic.getEpisode(package);
        // Packages of other types are passed over before the index moves, so they use up no
        // episode number.
        if (episode == nullptr || episode->getGameType() != GameTypes::kMain)
            continue;
        flow->unlockGame(package, true);
        Game* game = flow->getGame(package);
        if (index == currentEpisode)
            episodeName = package;
        if (index < currentEpisode)
            completeGame(game);
        runIntro(package);
        forEachCommand(package, &SaveConverter::markLayoutCommandDone);
        ++index;
        // Saved after the intro and layout marks, so that the file holds them too.
        if (game != nullptr)
            game->saveToFile();
    }
    // Waits for the end of the walk, when the name of the old current episode is known. If the
    // walk did not reach it the name is empty, and without a game of that name nothing is
    // imported.
    importFoundElements(episodeName, "found_elements_save.txt");
    return episodeName;
}

void SaveConverter::runIntro(const std::string& package)
{
    // Teasers have a pass of their own, so all of them are marked before the first start element
    // is opened.
    forEachInitialCommand(package, &SaveConverter::markTeaserShown);
    skipTutorials(package);
    forEachInitialCommand(package, &SaveConverter::openElementCommand);
}

bool SaveConverter::completeGame(Game* game)
{
    // A game completed earlier is left alone, so a repeated call neither opens elements nor
    // unlocks packages again.
    if (game == nullptr || game->isCompleted())
        return false;
    // The completion mark is saved at once, so it comes last: a save marked
    // completed holds every element and the finished unlocks, and a start
    // interrupted before it completes the package again.
    if (LogicEpisode* episode = game->getEpisode()) {
        for (const auto& entry : episode->getElementList().getMap())
            game->openElement(entry.first, 0, false);
        // The unlocks are carried out by hand here: an "unlock" command whose first parameter is
        // "p2" is marked completed and unlocks package p2.
        auto finish = episode->getConditions().find("check_finish");
        if (finish != episode->getConditions().end() && finish->second) {
            for (Command& command : finish->second->getCommands()) {
                if (command.cmd != "unlock")
                    continue;
                // Set before the parameters are looked at, so an "unlock" without any is marked as
                // well.
                command.completed = true;
                if (!command.params.empty())
                    if (GameFlow* flow = gameFlow())
                        flow->unlockGame(command.params.front(), true);
            }
        }
    }
    game->setCompleted(true);
    return true;
}

void SaveConverter::forEachInitialCommand(const std::string& package, const CommandStep& step)
{
    GameFlow* flow = gameFlow();
    Game* game = flow != nullptr ? flow->getGame(package) : nullptr;
    if (game == nullptr || game->getEpisode() == nullptr)
        return;
    for (auto& [id, condition] : game->getEpisode()->getConditions()) {
        // The cast also gives null for an empty condition pointer, so no separate null check is
        // needed.
        if (dynamic_cast<Conditions::Initial*>(condition.get()) == nullptr)
            continue;
        // The step gets the command by reference, so that it can set the completed mark.
        for (Command& command : condition->getCommands())
            step(*game, command);
    }
}

void SaveConverter::forEachCommand(const std::string& package, const CommandStep& step)
{
    GameFlow* flow = gameFlow();
    Game* game = flow != nullptr ? flow->getGame(package) : nullptr;
    if (game == nullptr || game->getEpisode() == nullptr)
        return;
    for (auto& [id, condition] : game->getEpisode()->getConditions()) {
        // Nothing is cast here, so an empty condition must be ruled out before its commands are
        // read.
        if (!condition)
            continue;
        for (Command& command : condition->getCommands())
            step(*game, command);
    }
}

void SaveConverter::skipTutorials(const std::string& package)
{
    GameFlow* flow = gameFlow();
    Game* game = flow != nullptr ? flow->getGame(package) : nullptr;
    if (game == nullptr || game->getEpisode() == nullptr)
        return;
    // Only tutorial steps act on a skip; other conditions ignore it.
    for (auto& [id, condition] : game->getEpisode()->getConditions())
        if (condition)
            condition->skip();
}

void SaveConverter::markTeaserShown(Game& /*game*/, Command& command)
{
    if (command.cmd == "show_teaser")
        command.completed = true;
}

void SaveConverter::openElementCommand(Game& game, Command& command)
{
    // A command that is already completed is passed over, so its element is not opened again
    // through it.
    if (command.cmd != "open_element" || command.completed)
        return;
    command.completed = true;
    if (!command.params.empty())
        game.openElement(command.params.front(), 0, false);
}

void SaveConverter::markLayoutCommandDone(Game& /*game*/, Command& command)
{
    if (command.cmd == "show_layout" || command.cmd == "next_episode")
        command.completed = true;
}

bool SaveConverter::importFoundElements(const std::string& package, const std::string& file)
{
    GameFlow* flow = gameFlow();
    Game* game = flow != nullptr ? flow->getGame(package) : nullptr;
    std::string text;
    if (game == nullptr || !readDocument(file, text))
        return false;
    std::vector<std::string> names;
    splitString(names, text, "\r\n", true);
    // A file without a single name counts as no import: the game is neither changed nor saved.
    if (names.empty())
        return false;
    for (const std::string& name : names)
        game->openElement(name, 0, false);
    // Compared after the elements are opened, so they count. Equal numbers, such as 40 and 40,
    // complete the game; 39 and 40 do not.
    const Game::Progress progress = game->getProgress(true, true);
    if (progress.first == progress.second)
        completeGame(game);
    game->saveToFile();
    return true;
}

bool SaveConverter::importMiniGameSave(const std::string& file, const std::string& package,
                                       const std::function<std::string(const std::string&)>& adapt)
{
    GameFlow* flow = gameFlow();
    Game* game = flow != nullptr ? flow->getGame(package) : nullptr;
    std::string text;
    // A "converter" property that is not empty marks an earlier import, and the old file then
    // cannot overwrite user data gained since.
    if (game == nullptr || !game->StringStringProperty::getString("converter").empty() || !readDocument(file, text))
        return false;
    std::string joined;
    joined.reserve(text.size());
    // Drops each CR LF pair and joins the text around it, while a lone CR or LF stays: "a\r\nb\nc"
    // becomes "ab\nc".
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            continue;
        }
        joined += text[i];
    }
    flow->unlockGame(package, true);
    game->StringStringProperty::set("userData", adapt ? adapt(joined) : joined);
    // An override of getVersion must not return an empty text, because the check at the top would
    // take the save as not yet imported.
    game->StringStringProperty::set("converter", getVersion());
    game->saveToFile();
    return true;
}
