#pragma once

#include "core/EventListener.h"
#include "core/IReload.h"
#include "core/IUpdatable.h"
#include "core/WriteRegistry.h"
#include "model/Game.h"
#include "model/LogicGame.h"
#include "model/LogicReactionInfo.h"
#include "model/OpenedElementsManager.h"
#include "model/Pentagram.h"
#include "model/ProgressCounts.h"
#include "model/UnlockOffers.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

struct Command;

// The front of the game model: the package list of the game file, one Game per
// package, the current game, the registry of every element ever discovered,
// the first chain's reaction caches, the element counts over packages and the
// light. One exists, owned by the Application. Not locked: the set-up thread
// loads it before the main thread uses it, and afterwards only the main thread
// does.
class GameFlow : public IUpdatable, public IReload, public EventListener {
public:
    using ReactionSet = std::set<LogicReactionInfo, LogicReactionInfo::Less>;
    using GameMap = std::map<std::string, std::unique_ptr<Game>>;
    // (opened, total).
    using Counts = std::pair<size_t, size_t>;

    // A screen that an episode command asked for, with the command to mark done
    // once the screen is shown.
    struct ShowLayout {
        std::string layout;
        std::string param;
        Command* command = nullptr;
    };

    static constexpr const char* kGameFile = "data/zemble_orin.xml";
    // The message list of the next package's notice.
    static constexpr const char* kShowLocation = "showLocation";

    // Listens to "pentagram_power_changed" and to the package events that
    // change the first chain's counts.
    GameFlow();
    ~GameFlow() override;
    GameFlow(const GameFlow&) = delete;
    GameFlow& operator=(const GameFlow&) = delete;

    // ---- loading

    // Starts the light timer and the registry, reads the game file, creates the
    // game of every package that has none yet (by its game type through the
    // object factory, a plain Game when the type names no game class; loaded
    // from its save file, unlocked when its progress shows an opened element),
    // applies kids-safe, unlocks what finished packages unlock, and lets the
    // registry write its files.
    void load();
    // After the saves were replaced (cloud download): every game is deleted and
    // everything loaded again. Nothing before the first load.
    void reload() override;
    // The seller of locked packages, created by the first load that found
    // packages; null before, or when no seller class is registered.
    UnlockOffers* getUnlockOffers() const { return unlockOffers_.get(); }

    // ---- packages

    LogicGame& getLogicGame() { return logicGame_; }
    const LogicGame& getLogicGame() const { return logicGame_; }
    // Null for an empty name and a name without a package.
    Game* getGame(const std::string& name) const;
    // Every game by package name.
    const GameMap& getGames() const { return games_; }
    const std::string& getCurrentGameName() const { return currentGameName_; }
    Game* getCurrentGame() const;
    bool isMainGameCurrent() const { return currentIsMain_; }
    // Makes the named package current and reads its save file again (nothing is
    // read when it is current already); the first package remembers a main
    // package as the one to play. Then the episode step runs. A name without a
    // package changes nothing.
    void setCurrentGame(const std::string& name);
    // The package remembered by the first package, else by the configuration,
    // else the first unfinished package of the first chain (its last when all
    // are finished).
    std::string getEpisodeToPlay() const;
    // Remembers the package to play in the first package's save.
    void setEpisodeToPlay(const std::string& name);
    bool isUnlocked(const std::string& name) const;
    std::set<std::string> getUnlockedGameNames() const;
    // Unlocks the package and, the first time unless `silent`, adds the
    // episode's unlock notice to the notification log. Null for an empty or
    // unknown name; an unlocked package is returned as it is.
    Game* unlockGame(const std::string& name, bool silent = false);
    // Starts the package again, and the packages its reset="next" links reach
    // (each once, so a ring of links ends).
    void resetGame(const std::string& name);
    // The target package opens the source package's opened elements.
    void inheritProgress(const std::string& source, const std::string& target);
    void completeCurrentGame();
    // Applies "options_kids_safe" to every package and the registry; no package
    // is current afterwards.
    void applyKidsSafe();
    // An adult package while kids-safe is on.
    bool isBlockedByKidsSafe(const std::string& name) const;
    // Clears the "new" mark of every package of the type; one "e_change_flag_new"
    // when any changed.
    void clearNewFlagForType(const std::string& gameType);

    // ---- hints, ghosts, screens

    // Hints, ghost purchases and rewards use the goods of the installed
    // ModelServices; without them there are no goods.
    // The amount of the good "hint" followed by the number; 0 without it.
    int64_t getHintCount(int number) const;
    void useHint(int number);
    LogicReactionInfo getHintReaction();
    // Releases a ghost for mana; false without a current game or a mana good.
    bool openGhostElementForMana(const std::string& element, int64_t price);
    // The box shown when a ghost costs more mana than the player has: with
    // in-app purchases its "yes" opens the mana shop, otherwise it only tells.
    void showNotEnoughManaBox();
    const ShowLayout& getShowLayout() const { return showLayout_; }
    // An episode command asks for a screen.
    void setShowLayout(const std::string& layout, const std::string& param, Command* command);
    // The asked screen is shown: the command is done and the current game saved.
    void onShowLayoutDone();
    // Fills the "showLocation" list with the package after the current one;
    // true when the game screens may go on.
    bool queueNextLocation();
    // Announces the switch to the current package when it is the one the
    // "showLocation" list names.
    void showSwitchedToEpisode();
    // The announcement: the translated format with only its first "%s" (and
    // "%%") replaced, through the checked formatter; other "%" stay as they are.
    static std::string switchedToEpisodeText(const std::string& format, const std::string& episodeName);
    // The game screens mark changed groups; nothing reads the mark yet.
    void setGroupsChanged(bool changed) { groupsChanged_ = changed; }
    bool isGroupsChanged() const { return groupsChanged_; }
    bool isFinalMarkActive() const;
    bool isNoPairMarkActive() const;

    // ---- discovered elements

    // The discovered main-game elements, without adult ones under kids-safe.
    const Game::ElementMap& getOpenedElementsMap() const { return registry_.getElements(); }
    OpenedElementsManager& getOpenedElementsManager() { return registry_; }
    // Rebuilds the first chain's caches and the registry's view.
    void rebuildElementIndex();

    // ---- reactions of the first chain

    // Refills both caches from the available and made reactions of the
    // packages of the first chain.
    void rebuildMainChainCaches();
    // Called by Game::react for every made reaction.
    void onMainReactionMade(Game* game, const LogicReactionInfo& reaction);
    // Whether every available reaction of the first chain (those with the
    // element among their sources, for a non-empty name) has been made.
    bool areAllReactionsMade(const std::string& element) const;
    const ReactionSet& getMainChainAvailableReactions() const { return mainChainAvailable_; }
    const ReactionSet& getMainChainMadeReactions() const { return mainChainMade_; }

    // ---- element counts (distinct names over packages)

    // Over the first chain: the available elements of its packages, and the
    // opened available elements of its unlocked packages up to and including
    // `package` (all of them for an empty name). Start elements count only with
    // `includeStart`. Kept until an element opens, a package is read, reset,
    // unlocked or locked, or kids-safe changes: conditions ask every frame.
    Counts countMainChainElements(const std::string& package, bool includeStart);
    // The same over the chain `package` belongs to (a quest's, a puzzle's or
    // an event's own chain), up to and including `package`. Not kept: the
    // status bar asks when it appears.
    Counts countChainElements(const std::string& package, bool includeStart);
    // The same over every package of game type "quest", or "puzzle".
    Counts countQuestElements(bool includeStart);
    Counts countPuzzleElements(bool includeStart);
    // The opened counts of the first chain, the quests and the puzzles, start
    // elements included.
    ProgressCounts getProgress();

    // ---- light values, read from the configuration on every call

    // Device game type 16 (F2P), 32 (SPRENT) or 48 (FREESPRENT).
    static bool isLightEdition(int deviceGameType);
    static bool isLightEdition();
    // 3 (no light rules) outside the light editions.
    uint64_t getLightType() const;
    // The light power; the maximum outside the light editions.
    uint64_t getLightPowerRaw() const;
    uint64_t getLightPower() const { return getLightPowerRaw() & 0xFF; }
    uint64_t getMaxLightPowerRaw() const;
    uint64_t getMaxLightPower() const { return getMaxLightPowerRaw() & 0xFF; }
    // The cost of a new element and the regeneration step of the light type.
    uint64_t getLightIncrementRaw() const;
    uint64_t getLightIncrement() const { return getLightIncrementRaw() & 0xFF; }
    // Four increments: below it the light comes back faster.
    uint64_t getLightThreshold() const { return 4 * getLightIncrementRaw(); }
    // Power in percent of the maximum; 0 when the maximum's low 8 bits are 0.
    int getLightPercent() const;

    // ---- light changes

    // In the light editions: stores the power (at most the maximum), counts an
    // empty light for the glow tutorials, starts or stops the regeneration
    // stamp, and sends "pentagram_power_changed". Nothing when it is the
    // current power.
    void setLightPower(uint64_t power);
    // What making these results costs in the current game: the cost of a new or
    // of an opened element per name, repeats included, at most 255.
    unsigned getReactionCost(const ReactionResult& results);
    // The reaction of a drop: ghost mode when light is short, the light charged
    // in a main package, then the current game makes the reaction. Always 0.
    int react(const ReactionSource& sources, const ReactionResult& results);
    // One regeneration step of the light timer: the units of light that came
    // back since the stamp in "light_timer", fast below the threshold and slow
    // above it, with the stamp moved on by the time they took. Nothing outside
    // the light editions, and nothing while the light is full and no stamp runs.
    void regenerateLight();
    // Seconds per unit of light: from "divine_glow_config" and the first
    // chain's progress below the threshold, a fixed time above it, divided by
    // the increment (0 for an increment of 0). Also kept as the cached period.
    int64_t getLightPeriod();
    // -1 until the period was computed.
    int64_t getCachedLightPeriod() const { return lightPeriod_; }
    // Seconds until the power reaches the next multiple of the increment, with
    // the cached period; 0 when the increment is 0 (no unit will come).
    int64_t getSecondsToNextLight();
    // (maximum − power) × the period.
    int64_t getSecondsToFullLight();
    // The percentage the status bar shows, eased towards the light percentage
    // over about three seconds after each change.
    double getShownLightPercent() const { return lightShown_; }

    // ---- episode scripts

    // The episode step of the current game: asks for the package's own screen,
    // then runs the commands of the active condition one after the other,
    // until one stays not done. A step that marked commands done saves the
    // game it ran on.
    void runEpisodeStep();
    // Runs one command word of an episode script on the current game; 0 or 1
    // (informational: progress is the command's done flag). 0 for null.
    int runCommand(Command* command);
    // Playing a completed package again starts on its game screen: the steps
    // its completion left pending on the way out of it (an end teaser or
    // another screen, the main menu, the next package) are marked done
    // without running, and the package is saved. Only the conditions that
    // completed the package are touched; nothing for a package not completed.
    void settleCompletionExits(const std::string& package);

    // ---- per frame and events

    // Eases the shown light percentage, lets the registry write its files,
    // then advances the current game and runs its episode step.
    void update(JTime frameTime) override;
    // Writes the discovered elements when some were added since their last
    // write, and the packages' saves whose last write failed; after a failed
    // write once its pause is over, or at once when the game ends or loses
    // focus (`ending`).
    void saveUnsavedFiles(bool ending = false);
    // "pentagram_power_changed" starts easing the shown percentage from the
    // last target to the new percentage; an opened element, a reset and an
    // unlock make the first chain be counted again.
    bool onEvent(const Event& event) override;

private:
    Counts countElements(const std::vector<std::string>& packages, const std::string& stopPackage,
                         bool includeStart);
    Counts countElementsOfType(const std::string& gameType, bool includeStart);
    void forgetMainChainCounts() { mainChainCounts_.clear(); }
    void createGame(const std::string& name);
    void unlockByFinishedPackages();
    void clear();
    // Enters the named package when it is unlocked: reset when it is
    // completed, else read again with its "initial" conditions re-armed.
    void nextEpisode(Command& command);
    // Eases the shown light percentage by one frame.
    void updateLightDisplay(JTime frameTime);

    LogicGame logicGame_;
    std::string currentGameName_;
    GameMap games_;
    bool currentIsMain_ = false;
    ShowLayout showLayout_;
    OpenedElementsManager registry_;
    Pentagram pentagram_{*this};
    ReactionSet mainChainAvailable_;
    ReactionSet mainChainMade_;
    bool groupsChanged_ = false;
    // The command whose screen request is pending: asked again by every step
    // until the screen was shown, its effects run only the first time.
    Command* pendingCommand_ = nullptr;
    // countMainChainElements by (package, includeStart).
    std::map<std::pair<std::string, bool>, Counts> mainChainCounts_;
    int64_t lightPeriod_ = -1;
    double lightStart_ = 0.0;
    double lightShown_ = 0.0;
    double lightTarget_ = 0.0;
    bool lightAnimating_ = false;
    // Declared last: destroyed first, while the games it asks about still exist.
    std::unique_ptr<UnlockOffers> unlockOffers_;
    // The package saves' and discovered elements' writes at frames, focus loss
    // and quit, and after the folder is made again (once loaded).
    WriteRegistry::Registration writes_;
};
