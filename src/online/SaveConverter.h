#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct Command;
class Config;
class Game;
class GameFlow;

// Converts a configuration written by an older line of the product: the held
// old configuration becomes current keys, goods, package progress and
// mini-game state. The package work goes through the game flow of the
// installed services; without one only the keys are converted.
class SaveConverter {
public:
    virtual ~SaveConverter();

    virtual std::string getVersion() const { return "1.0"; }
    // False, with nothing changed, when `old` is not of this converter's line.
    virtual bool convert(Config* current, Config* old) = 0;

    // True when `old`, parsed from the user file, is an old-format configuration
    // of this product's line (by Device::getGameID); false for a null store.
    static bool isOldConfig(Config* old);
    // Takes the configuration held back by the current one and converts it;
    // the held text is forgotten only when the conversion succeeded. False
    // when nothing was held.
    static bool run(SaveConverter& converter, Config* current);

    // The old value's text under the current key; false when a store is
    // missing, the current key is empty or the old key absent.
    static bool copyKey(const std::string& currentKey, Config* current, const std::string& oldKey, Config* old);
    // The current key's number plus the old number; the same guards.
    static bool addKey(const std::string& currentKey, Config* current, const std::string& oldKey, Config* old);

protected:
    using CommandStep = std::function<void(Game&, Command&)>;

    static GameFlow* gameFlow();
    // Applies the sound, voice and music options of the current configuration.
    static void applySoundOptions(Config* current);
    // Adds to the free part of a good.
    static void addFree(const std::string& good, uint64_t amount);

    // Unlocks and brings up to date the main packages reached by the old
    // "max_episode"; returns the package the old "episode" named (empty when
    // the walk did not reach it). Imports "found_elements_save.txt" there.
    std::string walkPackages(Config* old);
    // Completes the game with all its elements open and its finishing unlocks
    // done; false when missing or completed already.
    bool completeGame(Game* game);
    void forEachInitialCommand(const std::string& package, const CommandStep& step);
    void forEachCommand(const std::string& package, const CommandStep& step);
    void skipTutorials(const std::string& package);
    bool importFoundElements(const std::string& package, const std::string& file);
    // Copies a mini-game's old save into the package's user data, passed
    // through `adapt` when given, and marks it imported in the same save: a
    // start killed before that one write imports it again whole.
    bool importMiniGameSave(const std::string& file, const std::string& package,
                            const std::function<std::string(const std::string&)>& adapt = {});
    // The package's intro: teasers shown, tutorials skipped, start commands done.
    void runIntro(const std::string& package);

    static void markTeaserShown(Game& game, Command& command);
    static void openElementCommand(Game& game, Command& command);
    static void markLayoutCommandDone(Game& game, Command& command);

    static bool readDocument(const std::string& file, std::string& text);
};
