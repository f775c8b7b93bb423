#pragma once

#include "core/FactoryObject.h"
#include "core/IUpdatable.h"
#include "core/SimpleMessageQueue.h"
#include "core/StringStringProperty.h"
#include "core/WriteRetry.h"
#include "model/GameElementInfo.h"
#include "model/GameReactionInfo.h"
#include "model/LogicElementInfo.h"
#include "model/LogicElementList.h"
#include "model/LogicReactionInfo.h"
#include "model/NewElementMng.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct Command;
class EpisodeConverter;
class LogicEpisode;
class TiXmlElement;
class TiXmlNode;

// The live state of one package: which of its elements the player has opened
// and how often each was made, the open groups, the made and the last
// reactions, the ghosts, and the unlocked, completed and can-open flags. Every
// change that matters is written at once to the package's save file in the
// documents folder.
//
// The property map and the new-element counters share the names add, remove
// and clear: callers name the base (game->NewElementMng::add(group, 1)).
//
// Views marked "on demand" are built by their getter after they were emptied
// (by a load or a kids-safe change); operations that open elements add to them
// directly. Every view and map holds pointers into the element table, which
// lives as long as the game.
class Game : public im::FactoryObject,
             public SimpleMessageQueue,
             public IUpdatable,
             public StringStringProperty,
             public NewElementMng {
public:
    // One element of the package with the player's state of it.
    using ElementInfo = GameElementInfo;
    // A reaction the player made, with how often.
    using ReactionInfo = GameReactionInfo;
    using GroupInfo = LogicElementList::GroupInfo;
    using ElementTable = std::map<std::string, std::unique_ptr<ElementInfo>>;
    using ElementMap = std::map<std::string, ElementInfo*>;
    using GroupMap = std::map<std::string, const GroupInfo*>;
    using ElementsByGroup = std::map<std::string, ElementMap>;
    using ReactionSet = std::set<LogicReactionInfo, LogicReactionInfo::Less>;
    using MadeReactionSet = std::set<ReactionInfo, LogicReactionInfo::Less>;
    // Ghost stamp → element name, oldest first.
    using GhostList = std::multimap<int64_t, std::string>;
    using LastReactions = std::deque<LogicReactionInfo>;
    // (opened, total).
    using Progress = std::pair<unsigned, unsigned>;

    enum LoadMode {
        LOAD_OPEN = 0,    // read the save file
        LOAD_RESET = 1,   // start the package again
        LOAD_REENTER = 2, // read the save file; the caller saves
    };

    static constexpr size_t kMaxLastReactions = 100;

    Game();
    ~Game() override;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // ---- the package

    // Keeps the episode (not owned; it outlives the game) and builds the element
    // table from its element list.
    virtual void init(LogicEpisode* episode);
    LogicEpisode* getEpisode() const { return episode_; }
    // The episode's game type.
    virtual const std::string& getGameType() const;
    virtual bool isMainGame() const;

    // ---- loading and saving

    // Common steps, then per mode: open reads the save file, converts the state
    // to the episode's version, opens the start elements when too few are
    // opened, and saves; reset opens the start, reset and inherited elements
    // again and saves; re-enter reads the save file. Marks are recomputed last.
    // A package loaded before in this run whose save cannot be read now (gone
    // with its folder, moved aside, damaged, or left as it is for a cause of
    // the process) goes on from the state it holds, which its next write puts
    // back; it is never read as a new package.
    virtual void load(int mode);
    // Reads the text of a save file over the state; false when it is no "Save"
    // document (nothing is read then).
    virtual bool load(const std::string& text);
    // The property map alone.
    using StringStringProperty::load;
    // Fills `node` as the "Save" element of the save file.
    bool save(TiXmlNode* node) override;
    // Writes the whole save file; nothing for a package without a save name. A
    // failed write is logged once; the package writes again at the next change
    // or, without one, through saveIfUnsaved.
    void saveToFile();
    // Writes the save file again when its last write failed and the pause
    // after that failure is over, or at once when the game ends or loses
    // focus (`ending`).
    void saveIfUnsaved(bool ending = false);
    // The full path of the save file; empty without a save name or program.
    std::string getSavePath() const;

    // 2 without a save file; otherwise what the file says, read once it is known.
    int getSaveVersion();
    void setSaveVersion(int version) { saveVersion_ = version; }
    // Back to "not yet determined".
    void resetSaveVersion() { saveVersion_ = -1; }
    int getEpisodeVersion() const { return episodeVersion_; }
    void setEpisodeVersion(int version) { episodeVersion_ = version; }
    // Runs converters until the state belongs to the episode's version.
    virtual void convertEpisode();
    // The converter registered for the episode name and version, else for the
    // name, else a default one; the caller owns it.
    static EpisodeConverter* findEpisodeConverter(const std::string& episodeName, int version);

    // ---- elements, groups and reactions

    ElementInfo* findElement(const std::string& name) const;
    // The whole element table.
    const ElementTable& getAllElements() const { return elements_; }
    // On demand: every element, less the adult ones while kids-safe is on.
    const ElementMap& getAvailableElements();
    const ElementMap& getOpenedElements() const { return openedElements_; }
    // On demand: opened elements that are available.
    const ElementMap& getOpenedAvailableElements();
    // On demand: the episode's groups, or with kids-safe the groups of the
    // available elements.
    const GroupMap& getAvailableGroups();
    const GroupMap& getOpenedGroups() const { return openedGroups_; }
    // On demand: opened groups that are available.
    const GroupMap& getOpenedAvailableGroups();
    // On demand: the opened available elements by group.
    const ElementsByGroup& getElementsByGroup();
    // On demand: the episode's reactions whose sources and results are all
    // available.
    const ReactionSet& getAvailableReactions();
    const MadeReactionSet& getMadeReactions() const { return madeReactions_; }
    const LastReactions& getLastReactions() const { return lastReactions_; }
    const GhostList& getGhostList() const { return ghostList_; }
    const ReactionSet& getHintedReactions() const { return hintedReactions_; }

    // The results of the available reaction of these sources; an empty result
    // when there is none.
    const ReactionResult& findReactionResult(const ReactionSource& sources);
    // Opens an element of the package (names that are not are ignored): a new
    // one gets count at least 1 and the ghost stamp; an opened one counts again
    // only with `countAgain`. Announces new elements and groups.
    void openElement(const std::string& name, int64_t ghostStamp, bool countAgain);
    // Makes the reaction of these sources, if one is available: last and made
    // reactions, results opened (as ghosts in ghost mode), events, save, marks.
    virtual void react(const ReactionSource& sources);
    // Appends a stamped copy unless the newest entry has the same sources; keeps
    // the newest 100.
    virtual void addLastReaction(const LogicReactionInfo& reaction);
    // Puzzle packages decide; a plain package always can.
    virtual bool canReact(const ReactionSource& sources, const ReactionResult& results, int limit);
    virtual bool hasEnoughElements(const ReactionSource& sources);
    // Whether the current game may react without making ghosts.
    virtual bool hasEnoughLight();
    // Fills `out` with the available elements of the group (only opened ones
    // with `openedOnly`) in the order of their names in the player's language
    // (compareLocalizedNames); empty when no opened available element is in
    // the group.
    virtual void elementsOfGroup(const std::string& group, bool openedOnly, std::vector<ElementInfo*>& out);
    // An opened available element that is no ghost.
    bool isElementReady(const std::string& name);
    // Recomputes the final and has-pair marks of the opened elements.
    void updateElementMarks();

    // ---- ghosts

    // On only in the light editions.
    void setGhostMode(bool on);
    bool isGhostMode() const { return ghostMode_; }
    // How long a new ghost stays, from the number of elements opened in the
    // first package chain.
    int64_t getGhostSeconds() const;
    static int64_t ghostSecondsFor(size_t openedMainChainElements);
    // Sets the ghost stamp of an opened element and saves.
    void setGhostTime(const std::string& name, int64_t stamp);
    // Releases every ghost on game type 4 (PAID).
    void update(JTime frameTime) override;
    // The frame time in seconds that the game flow hands in.
    void setClock(int64_t seconds) { clock_ = seconds; }
    int64_t getClock() const { return clock_; }

    // ---- flags

    bool isKidsSafe() const { return kidsSafe_; }
    // A change empties every view.
    void setKidsSafe(bool on);
    bool isUnlocked() const;
    void setUnlocked(bool unlocked);
    bool isCompleted() const { return completed_; }
    void setCompleted(bool completed);
    // The completion action of the social networks, for packages that have an Open Graph id.
    void postCompletion() const;
    bool canBeOpened() const;
    void setCanOpened(bool canOpen);
    const std::string& getRememberedElement() const { return rememberedElement_; }

    // ---- start, reset and inherited elements

    // Opens the episode's start (reset) elements as initial ones when the game
    // is unlocked or `force` is set.
    void openStartElements(bool force);
    void openResetElements(bool force);
    // Opens the other game's opened available elements as initial ones.
    void inheritProgressFrom(Game* other);

    // ---- hints and progress

    // A random reaction with ready sources and a result not yet opened, not
    // hinted since the choice last ran dry; empty when there is none.
    virtual LogicReactionInfo getHintReaction();
    // The same without testing the sources.
    virtual LogicReactionInfo getAnyHintReaction();
    // (ready, total) over the package's available elements, or (1, 1) once it
    // is completed or its quest elements are all ready; (0, 1) until the save
    // version is 2. The elements it came with count only when either flag is set.
    virtual Progress getProgress(bool includeStart, bool includeAll);

    // ---- script and properties

    bool hasActiveCondition() const;
    // The first command not done of the active condition, or null.
    Command* getActiveCommand() const;
    // "score" of the "userData" property read as a key/value record; 0 without.
    int getUserDataScore() const;

    // ---- helpers of the credits screen

    // Replaces `out` with one element per record of `list`.
    static void fillElementMap(std::map<std::string, ElementInfo>& out, const LogicElementList& list);
    // Replaces `out` with a pointer to every value of `in`.
    static void fillElementPointers(ElementMap& out, std::map<std::string, ElementInfo>& in);
    // Opens an element of the package as one it came with (initial 1), marked
    // before its opening is announced.
    void openInitialElement(const std::string& name, int64_t ghostStamp);

protected:
    // Empties the views built on demand.
    void clearViews();
    bool isAvailableElement(const std::string& name);
    // One random candidate of the hint choice, now hinted; `strict` tests the
    // sources. Empty when there is none.
    LogicReactionInfo chooseHint(bool strict);
    // A candidate, or when every one was hinted, the strict choice started over.
    LogicReactionInfo nextHint(bool strict);
    // The save file's text, and whether a file was read.
    bool readSaveFile(std::string& text);
    // How a load found the save file: read, not read (missing, moved aside or
    // left as it is), or read but no save document (kept aside).
    enum class SaveRead { Read, None, Damaged };
    SaveRead readSave();
    // The "Save" document that saveToFile writes.
    std::string saveText();
    // When `held` (the state before a reload) is not empty, reads it back in
    // place of the save file that was not read (`how`), with a log line, and
    // lets a file left as it is go when the state was the player's. False
    // when there was nothing held.
    bool restoreHeldState(const std::string& held, SaveRead how);
    // Keeps a save file that is no save document beside it, under the save
    // name followed by ".unreadable", before the package writes a new one.
    void keepUnreadableSave(const std::string& text);
    void readElementList(const TiXmlElement* list);
    void readMadeReactions(const TiXmlElement* list);

    LogicEpisode* episode_ = nullptr;
    bool ghostMode_ = false;
    bool kidsSafe_ = false;
    ElementTable elements_;
    ElementMap availableElements_;
    ElementMap openedElements_;
    ElementMap openedAvailableElements_;
    GroupMap availableGroups_;
    GroupMap openedGroups_;
    GroupMap openedAvailableGroups_;
    ElementsByGroup elementsByGroup_;
    ReactionSet availableReactions_;
    MadeReactionSet madeReactions_;
    GhostList ghostList_;
    LastReactions lastReactions_;
    ReactionSet hintedReactions_;
    bool unlocked_ = false;
    bool completed_ = false;
    bool canOpen_ = false;
    std::string rememberedElement_;
    // Whether the last write of the save file failed, and when to try again.
    bool unsaved_ = false;
    // Whether the package was loaded in this run: its state is then the one
    // a reload falls back on.
    bool loaded_ = false;
    // Whether that state is the player's: read from the save, started where
    // there was none, or a reset; not when the save was left as it is for a
    // cause of the process (then the file is).
    bool ownsState_ = false;
    WriteRetry saveRetry_{"package save"};
    int saveVersion_ = -1;
    int episodeVersion_ = 0;
    int64_t clock_ = 0;

    // Whether each on-demand view is built; a legitimately empty view is not
    // built again at every lookup.
    bool availableElementsBuilt_ = false;
    bool openedAvailableElementsBuilt_ = false;
    bool availableGroupsBuilt_ = false;
    bool openedAvailableGroupsBuilt_ = false;
    bool elementsByGroupBuilt_ = false;
    bool availableReactionsBuilt_ = false;
};
