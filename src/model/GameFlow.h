#pragma once

#include "model/LogicGame.h"
#include "model/LogicReactionInfo.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

class Game;

// The front of the game model: the package list of the game file, one Game per
// package, the current game, the first chain's reaction caches, the element
// counts over packages and the light values of the configuration. One exists,
// owned by the Application. Not locked: the set-up thread loads it before the
// main thread uses it.
class GameFlow {
public:
    using ReactionSet = std::set<LogicReactionInfo, LogicReactionInfo::Less>;
    // (opened, total).
    using Counts = std::pair<size_t, size_t>;

    static constexpr const char* kGameFile = "data/zemble_orin.xml";

    GameFlow();
    virtual ~GameFlow();
    GameFlow(const GameFlow&) = delete;
    GameFlow& operator=(const GameFlow&) = delete;

    // Reads the game file and creates, in name order, the game of every package
    // that has none yet: by its game type through the object factory (a plain
    // Game when the type names no game class), loaded from its save file, and
    // unlocked when its progress shows an opened element.
    void load();

    LogicGame& getLogicGame() { return logicGame_; }
    const LogicGame& getLogicGame() const { return logicGame_; }
    // Null for an empty name and a name without a package.
    Game* getGame(const std::string& name) const;
    const std::map<std::string, std::unique_ptr<Game>>& getGames() const { return games_; }
    const std::string& getCurrentGameName() const { return currentGameName_; }
    Game* getCurrentGame() const;
    bool isMainGameCurrent() const { return currentIsMain_; }
    // Makes the named package current and reads its save file again; the first
    // package remembers a main package as the one to play. A name without a
    // package changes nothing.
    void setCurrentGame(const std::string& name);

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
    // `includeStart`.
    Counts countMainChainElements(const std::string& package, bool includeStart);
    // The same over every package of game type "quest", or "puzzle".
    Counts countQuestElements(bool includeStart);
    Counts countPuzzleElements(bool includeStart);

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

private:
    Counts countElements(const std::vector<std::string>& packages, const std::string& stopPackage,
                         bool includeStart);
    Counts countElementsOfType(const std::string& gameType, bool includeStart);
    void createGame(const std::string& name);

    LogicGame logicGame_;
    std::string currentGameName_;
    std::map<std::string, std::unique_ptr<Game>> games_;
    bool currentIsMain_ = false;
    ReactionSet mainChainAvailable_;
    ReactionSet mainChainMade_;
};
