/*
 * Collects copies of discovered elements in a main map and in one map per quest, and carries them
 * between memory and two XML documents. Starting loads both files before it subscribes, so events
 * are checked against the names already known. An event leads to `add`, which stores a copy and
 * sets `dirty_`; a later `saveFiles` or the destructor then writes both files. `view_` holds
 * pointers into `main_`, filtered by the kids-safe option: loading the main file empties it, and
 * loaded entries appear in it only after `refresh`.
 */
#include "model/OpenedElementsManager.h"

#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Device.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/XmlUtils.h"
#include "model/LogicEpisode.h"
#include "model/ModelFiles.h"
#include "model/ModelServices.h"

#include <tinyxml.h>

namespace opened_elements_detail {

const char* const kOwner = "discovered elements";

// The file's text and its path; false when there is no documents folder or the
// file cannot be read.
bool readDocumentsFile(const char* name, std::string& path, std::string& text)
{
    ModelServices* services = ModelServices::instance();
    Device* device = Device::instance();
    if (services == nullptr || device == nullptr)
        return false;
    path = services->getSaveFilePath(name);
    return !path.empty() && device->readFile(path, text);
}

// The root of a parsed document when it is named `root`; else null, and the text
// is kept aside.
const TiXmlElement* parseRoot(TiXmlDocument& document, const std::string& path, const std::string& text,
                              const char* root)
{
    // The element returned belongs to `document`, so the caller must keep the document alive while
    // it reads the entries.
    const TiXmlElement* element = nullptr;
    if (xmlParseDocument(document, text, path))
        element = document.RootElement();
    if (element != nullptr && element->ValueStr() == root)
        return element;
    keepUnreadableFile(kOwner, path, text);
    return nullptr;
}

// False when the file could not be written (nothing to write to is no failure).
bool writeDocumentsFile(const char* name, const TiXmlDocument& document, WriteRetry& retry)
{
    ModelServices* services = ModelServices::instance();
    Device* device = Device::instance();
    std::string path = services != nullptr ? services->getSaveFilePath(name) : std::string();
    // Counting this as success lets `writeFiles` clear `dirty_`, so no further write is tried
    // until another element is added.
    if (path.empty() || device == nullptr)
        return true;
    const bool written = device->writeFile(path, xmlPrint(document));
    retry.record(path, written);
    return written;
}

} // namespace opened_elements_detail

OpenedElementsManager::~OpenedElementsManager()
{
    // Must come before the clearing below, or empty lists would be written. The retry pauses are
    // not consulted, as no later attempt can follow.
    if (dirty_)
        writeFiles();
    clearMain();
    clearQuests();
}

void OpenedElementsManager::start()
{
    readKidsSafe();
    loadFiles();
    subscribe(kEventElementOpened);
    subscribe(kEventElementReaction);
}

void OpenedElementsManager::readKidsSafe()
{
    ModelServices* services = ModelServices::instance();
    Config* config = services != nullptr ? services->getConfig() : nullptr;
    kidsSafe_ = config != nullptr && config->getBool(cfgkey::options_kids_safe);
}

// ---------------------------------------------------------------- files

void OpenedElementsManager::loadFiles()
{
    using namespace opened_elements_detail;
    std::string path;
    std::string text;
    if (readDocumentsFile(kMainFile, path, text)) {
        TiXmlDocument document;
        // Cleared only once the text has been read, so a missing file leaves the list in memory as
        // it is. Text that does not parse still empties it: `parseRoot` gives null and `load` then
        // adds nothing.
        clearMain();
        load(parseRoot(document, path, text, "Elements"));
    }
    // The quest history does not depend on the main file.
    if (readDocumentsFile(kQuestFile, path, text)) {
        TiXmlDocument document;
        clearQuests();
        const TiXmlElement* root = parseRoot(document, path, text, "Quests");
        for (const TiXmlElement* quest = root != nullptr ? root->FirstChildElement("Elements") : nullptr;
             quest != nullptr; quest = quest->NextSiblingElement("Elements")) {
            const char* name = quest->Attribute("name");
            if (name != nullptr)
                readEntries(quest, quests_[name]);
        }
    }
}

void OpenedElementsManager::saveFiles(bool ending)
{
    // Both pauses must be over because `writeFiles` writes both files: when only the quest file
    // failed, the main file waits with it. `ending` skips the pauses but not the `dirty_` test.
    if (dirty_ && (ending || (mainRetry_.due() && questRetry_.due())))
        writeFiles();
}

bool OpenedElementsManager::writeFiles()
{
    using opened_elements_detail::writeDocumentsFile;
    TiXmlDocument main;
    save(xmlAppendElement(&main, "Elements"));
    bool written = writeDocumentsFile(kMainFile, main, mainRetry_);

    TiXmlDocument quests;
    TiXmlElement* questsRoot = xmlAppendElement(&quests, "Quests");
    for (const auto& [name, list] : quests_) {
        TiXmlElement* quest = xmlAppendElement(questsRoot, "Elements");
        quest->SetAttribute("name", name.c_str());
        writeEntries(quest, list);
    }
    // The call stands left of `&&` so that the quest file is written even when the main file
    // failed. One failure keeps `dirty_` set, and the next attempt writes both again.
    written = writeDocumentsFile(kQuestFile, quests, questRetry_) && written;
    dirty_ = !written;
    return written;
}

bool OpenedElementsManager::save(TiXmlNode* node)
{
    if (node == nullptr)
        return false;
    writeEntries(node, main_);
    return true;
}

bool OpenedElementsManager::load(const TiXmlElement* element)
{
    if (element == nullptr)
        return false;
    readEntries(element, main_);
    return true;
}

void OpenedElementsManager::readEntries(const TiXmlElement* element, ElementList& list)
{
    for (const TiXmlElement* entry = element->FirstChildElement("Element"); entry != nullptr;
         entry = entry->NextSiblingElement("Element")) {
        auto info = std::make_unique<Game::ElementInfo>();
        info->load(entry);
        // Ownership moves into the map; for a name already present `emplace` keeps the old entry
        // and the new one is destroyed.
        if (!info->getName().empty())
            list.emplace(info->getName(), std::move(info));
    }
}

void OpenedElementsManager::writeEntries(TiXmlNode* node, const ElementList& list)
{
    for (const auto& [name, element] : list)
        element->save(xmlAppendElement(node, "Element"));
}

// ---------------------------------------------------------------- lists

void OpenedElementsManager::refresh()
{
    // The option is read first because `inView` filters by it; `main_` keeps the adult elements,
    // so switching the option off brings them back.
    readKidsSafe();
    view_.clear();
    for (const auto& [name, element] : main_)
        if (inView(*element))
            view_.emplace(name, element.get());
}

bool OpenedElementsManager::add(Game* game, Game::ElementInfo* element)
{
    if (game == nullptr || element == nullptr || game->getEpisode() == nullptr || !game->isUnlocked())
        return false;
    const std::string& type = game->getGameType();
    bool isMain = type == GameTypes::kMain;
    if (!isMain && type != GameTypes::kQuest)
        return false;
    const std::string& name = element->getName();
    if (element->getGhostTime() != 0 || name.empty())
        return false;
    // `quests_[...]` creates the quest's list on first use, so the checks above come first: a
    // refused element leaves no empty list behind.
    ElementList* list = isMain ? &main_ : &quests_[game->getEpisode()->getName()];
    if (list->find(name) != list->end())
        return false;

    // The list owns its own copy, with the final and pair flags set to fixed values instead of the
    // package's, and the caller's element stays unchanged.
    auto copy = std::make_unique<Game::ElementInfo>(*element);
    copy->setFinal(false);
    copy->setHasPair(true);
    // Taken before the move, which leaves `copy` null; the view needs the address of the object
    // the map now owns.
    Game::ElementInfo* stored = copy.get();
    list->emplace(name, std::move(copy));
    if (isMain && inView(*stored))
        view_.emplace(name, stored);
    dirty_ = true;
    return true;
}

bool OpenedElementsManager::onEvent(const Event& event)
{
    Game* game = event.sender.object<Game>();
    if (game == nullptr)
        return false;
    if (event.name == kEventElementOpened) {
        add(game, event.data.object<Game::ElementInfo>());
    } else if (event.name == kEventElementReaction) {
        const Game::ReactionInfo* reaction = event.data.object<Game::ReactionInfo>();
        if (reaction == nullptr)
            return false;
        // One event reports the whole reaction. With three results of which one is already listed,
        // `added` is 2; a name the game does not know gives null, which `add` refuses.
        int64_t added = 0;
        for (const std::string& name : reaction->getResults())
            if (add(game, game->findElement(name)))
                ++added;
        if (added > 0)
            sendNamedEvent(kEventElementAbsolutelyNewDiscovered, EventValue(this), EventValue(added));
    }
    return false;
}

void OpenedElementsManager::clearMain()
{
    // The view must be emptied along with `main_`, or its pointers would refer to destroyed
    // elements. `dirty_` is not set, so clearing alone causes no write.
    view_.clear();
    main_.clear();
}

void OpenedElementsManager::clearQuests()
{
    quests_.clear();
}
