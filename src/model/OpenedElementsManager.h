#pragma once

#include "core/EventListener.h"
#include "core/WriteRetry.h"
#include "model/Game.h"

#include <map>
#include <memory>
#include <string>

class TiXmlElement;
class TiXmlNode;

// Every element the player has ever discovered, across resets of packages: one
// list for the main game and one per quest package, filled from the packages'
// "event_element_opened" and "event_element_reaction" and kept in two files of
// the documents folder. The game flow owns it, starts it at every load and lets
// it write its files when they changed.
class OpenedElementsManager : public EventListener {
public:
    // Owned copies by element name.
    using ElementList = std::map<std::string, std::unique_ptr<Game::ElementInfo>>;
    // Quest package name → its list.
    using QuestLists = std::map<std::string, ElementList>;

    static constexpr const char* kMainFile = "opened_elements_save.xml";
    static constexpr const char* kQuestFile = "quest_opened_elements_save.xml";

    OpenedElementsManager() = default;
    // Writes the files when they changed.
    ~OpenedElementsManager() override;
    OpenedElementsManager(const OpenedElementsManager&) = delete;
    OpenedElementsManager& operator=(const OpenedElementsManager&) = delete;

    // Takes the kids-safe option, reads both files and listens to the packages.
    void start();
    // Reads "opened_elements_save.xml" into the main list and, on its own,
    // "quest_opened_elements_save.xml" into the quest lists. A file that is
    // there but does not parse, or has another root, is kept aside (its name
    // followed by ".unreadable") before the next write replaces it.
    void loadFiles();
    // Writes both files when something was added since the last write. After
    // a failed write the files are tried again once a pause is over, or at
    // once when the game ends or loses focus (`ending`).
    void saveFiles(bool ending = false);
    // Writes both files now; false when one could not be written.
    bool writeFiles();
    // Takes the kids-safe option again and rebuilds the main view.
    void refresh();

    // Registers an element of an unlocked main package (main list) or quest
    // package (the quest's list): false for a null game or element, a locked
    // package or one of another type, a ghost, an empty name, or a name the
    // list already holds.
    bool add(Game* game, Game::ElementInfo* element);
    // Registers what the packages open; never consumes an event.
    bool onEvent(const Event& event) override;

    // The main list without adult elements while kids-safe is on.
    const Game::ElementMap& getElements() const { return view_; }
    const ElementList& getMainList() const { return main_; }
    const QuestLists& getQuestLists() const { return quests_; }
    bool isDirty() const { return dirty_; }

    void clearMain();
    void clearQuests();

    // Appends one "Element" per main-list entry to `node`.
    virtual bool save(TiXmlNode* node);
    // Fills the main list from the "Element" children of `element`; entries
    // without a name are dropped, the first entry of a name wins.
    virtual bool load(const TiXmlElement* element);

private:
    static void readEntries(const TiXmlElement* element, ElementList& list);
    static void writeEntries(TiXmlNode* node, const ElementList& list);
    void readKidsSafe();
    bool inView(const Game::ElementInfo& element) const { return !kidsSafe_ || !element.isAdult(); }

    ElementList main_;
    Game::ElementMap view_;
    QuestLists quests_;
    bool dirty_ = false;
    bool kidsSafe_ = false;
    WriteRetry mainRetry_{"discovered elements"};
    WriteRetry questRetry_{"discovered elements"};
};
