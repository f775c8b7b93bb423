// The package save file of Game: its "Save" document, writer and reader, the
// save and episode versions and the episode conversion.

#include "model/Game.h"

#include "core/Device.h"
#include "core/Factory.h"
#include "core/HeldFiles.h"
#include "core/XmlUtils.h"
#include "model/EpisodeConverter.h"
#include "model/LogicCondition.h"
#include "model/LogicEpisode.h"
#include "model/ModelFiles.h"
#include "model/ModelServices.h"
#include "utils/ofUtils.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include <tinyxml.h>

namespace game_save_detail {

// A complete unsigned decimal number: at least one digit and nothing else.
// Values past the signed 64-bit range are clamped to it.
bool parseWholeUnsigned(const char* text, int64_t& out)
{
    if (text == nullptr || *text == '\0')
        return false;
    // The digit check also keeps out a minus sign, which strtoull would accept and wrap to a huge
    // value. The cast matters because isdigit is undefined for negative char values.
    for (const char* p = text; *p != '\0'; ++p)
        if (!std::isdigit(static_cast<unsigned char>(*p)))
            return false;
    // strtoull sets errno on overflow but doesn't reset it on success, so an old ERANGE would make
    // a good number look clamped.
    errno = 0;
    unsigned long long value = std::strtoull(text, nullptr, 10);
    // Two ranges end at INT64_MAX: numbers past unsigned 64 bits, reported by ERANGE, and those
    // that fit unsigned but not signed, such as 9223372036854775808.
    out = errno == ERANGE || value > static_cast<unsigned long long>(INT64_MAX) ? INT64_MAX
                                                                                : static_cast<int64_t>(value);
    return true;
}

// A complete signed decimal number: an optional sign, then digits only.
bool parseWholeSigned(const char* text, int64_t& out)
{
    if (text == nullptr)
        return false;
    const char* digits = (*text == '-' || *text == '+') ? text + 1 : text;
    // Rejects the empty text and a lone sign: for "-" the digits start at the terminator.
    if (*digits == '\0')
        return false;
    for (const char* p = digits; *p != '\0'; ++p)
        if (!std::isdigit(static_cast<unsigned char>(*p)))
            return false;
    out = std::strtoll(text, nullptr, 10); // clamps on overflow
    return true;
}

// The number at the start of the text (0 when it does not begin with one).
int64_t leadingInt64(const char* text)
{
    return text != nullptr ? static_cast<int64_t>(std::strtoll(text, nullptr, 10)) : 0;
}

// Appends one list element called `tag` with an "Element" child per name, the shape readNames
// expects. An empty set still leaves its empty list element.
void writeNames(TiXmlElement* reaction, const char* tag, const ReactionInfoBase& names)
{
    TiXmlElement* list = xmlAppendElement(reaction, tag);
    for (const std::string& name : names)
        xmlAppendElement(list, "Element")->SetAttribute("name", name.c_str());
}

void readNames(const TiXmlElement* list, ReactionInfoBase& names)
{
    // Cleared first, so a second "Source" or "Result" list in the same reaction replaces the
    // earlier one instead of adding to it.
    names.clear();
    for (const TiXmlElement* entry = list->FirstChildElement("Element"); entry != nullptr;
         entry = entry->NextSiblingElement("Element"))
        if (const char* name = entry->Attribute("name"))
            names.insert(name);
}

// One saved "Reaction"; false for an element of another name.
bool readReaction(const TiXmlElement* element, Game::ReactionInfo& reaction)
{
    if (element->ValueStr() != "Reaction")
        return false;
    const char* count = element->Attribute("count");
    int64_t value = 0;
    // No count attribute, as in the "LastReactions" entries, means 0. One that is present but
    // malformed, such as "-3" or "x", means 1, so the reaction still reads as used.
    if (count == nullptr)
        reaction.setUseCount(0);
    else if (parseWholeUnsigned(count, value))
        reaction.setUseCount(value);
    else
        reaction.setUseCount(1);
    for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        const std::string& tag = child->ValueStr();
        if (tag == "Source")
            readNames(child, reaction.getSources());
        else if (tag == "Result")
            readNames(child, reaction.getResults());
        else if (tag == "Time")
            reaction.setTime(leadingInt64(child->GetText()));
    }
    return true;
}

// "value" of a flag element when it is a complete unsigned number.
void readFlag(const TiXmlElement* element, bool& flag)
{
    int64_t value = 0;
    // "1" sets the flag, and other whole numbers such as "0" or "2" clear it. A missing element or
    // a malformed value leaves the flag as it was, so the caller's current value is the default.
    if (element != nullptr && parseWholeUnsigned(element->Attribute("value"), value))
        flag = value == 1;
}

} // namespace game_save_detail

// ---------------------------------------------------------------- writing

bool Game::save(TiXmlNode* node)
{
    using game_save_detail::writeNames;
    // ToElement gives null for a node that is no element, which then fails like a null node,
    // before anything is written.
    TiXmlElement* save = node != nullptr ? node->ToElement() : nullptr;
    if (save == nullptr)
        return false;
    save->SetValue("Save");
    save->SetAttribute("completed", completed_ ? "1" : "0");
    save->SetAttribute("save_version", saveVersion_);
    save->SetAttribute("episode_version", episodeVersion_);

    // Holds the opened elements alone; an element absent from the list is simply not opened by
    // readElementList.
    TiXmlElement* list = xmlAppendElement(save, "ElementList");
    for (const auto& [name, element] : openedElements_)
        element->save(xmlAppendElement(list, "Element"));

    // Written in list order, and load appends in file order, so the sequence survives a round
    // trip.
    TiXmlElement* last = xmlAppendElement(save, "LastReactions");
    for (const LogicReactionInfo& reaction : lastReactions_) {
        TiXmlElement* entry = xmlAppendElement(last, "Reaction");
        writeNames(entry, "Source", reaction.getSources());
        writeNames(entry, "Result", reaction.getResults());
        xmlAppendText(xmlAppendElement(entry, "Time"), std::to_string(reaction.getTime()));
    }

    // These entries carry the use count but no time, the reverse of "LastReactions"; readReaction
    // handles both forms.
    TiXmlElement* all = xmlAppendElement(save, "AllReactions");
    for (const ReactionInfo& reaction : madeReactions_) {
        TiXmlElement* entry = xmlAppendElement(all, "Reaction");
        entry->SetAttribute("count", std::to_string(static_cast<uint64_t>(reaction.getUseCount())).c_str());
        writeNames(entry, "Source", reaction.getSources());
        writeNames(entry, "Result", reaction.getResults());
    }

    TiXmlElement* actions = xmlAppendElement(save, "Actions");
    if (episode_ != nullptr)
        saveConditionStates(episode_->getConditions(), actions);
    // load looks for this exact spelling of the tag. Changing it on one side would lose the
    // remembered name in existing saves.
    if (!rememberedElement_.empty())
        xmlAppendElement(save, "Rememeber")->SetAttribute("name", rememberedElement_.c_str());
    xmlAppendElement(save, "Unlocked")->SetAttribute("value", unlocked_ ? "1" : "0");
    xmlAppendElement(save, "CanOpened")->SetAttribute("value", canOpen_ ? "1" : "0");
    // The base class adds its own data to the same element, and its result becomes the result of
    // the whole save.
    return StringStringProperty::save(save);
}

// An empty path means that the package has no save file at present: no services, no episode or no
// save name. saveToFile and readSaveFile both treat it as nothing to do.
std::string Game::getSavePath() const
{
    ModelServices* services = ModelServices::instance();
    if (services == nullptr || episode_ == nullptr || episode_->getSaveName().empty())
        return std::string();
    return services->getSaveFilePath(episode_->getSaveName());
}

std::string Game::saveText()
{
    auto* root = new TiXmlElement("Save");
    TiXmlDocument document;
    // The document takes ownership of the root here and frees it on return, so the root must not
    // be deleted separately.
    document.LinkEndChild(root);
    save(root);
    Device* device = Device::instance();
    root->SetAttribute("version", device != nullptr ? device->getVersion().c_str() : "");
    return xmlPrint(document);
}

void Game::saveToFile()
{
    std::string path = getSavePath();
    Device* device = Device::instance();
    // Returns without touching unsaved_, so a write that failed earlier stays marked for
    // saveIfUnsaved.
    if (path.empty() || device == nullptr)
        return;
    const bool written = device->writeFile(path, saveText());
    // A failed write leaves the mark that saveIfUnsaved checks, and a successful one clears it;
    // saveRetry_ learns either outcome and decides when the next try is due.
    unsaved_ = !written;
    saveRetry_.record(path, written);
}

void Game::saveIfUnsaved(bool ending)
{
    // `ending` skips the wait for the retry, but a package without a failed write is still left
    // alone.
    if (unsaved_ && (ending || saveRetry_.due()))
        saveToFile();
}

// ---------------------------------------------------------------- reading

bool Game::readSaveFile(std::string& text)
{
    // Emptied first, so that the caller isn't left with old text when there is no path or device.
    text.clear();
    std::string path = getSavePath();
    Device* device = Device::instance();
    return !path.empty() && device != nullptr && device->readFile(path, text);
}

// None means that no text could be read, Damaged that load refused it, Read that it was taken in.
// A package that was loaded before keeps its ownsState_ unless the result is Read. A fresh one
// with no readable file owns its state when the file isn't held, and doesn't when it is.
Game::SaveRead Game::readSave()
{
    std::string text;
    SaveRead how = SaveRead::None;
    if (readSaveFile(text)) {
        how = load(text) ? SaveRead::Read : SaveRead::Damaged;
        // Passed on now, while the text is at hand: the next saveToFile writes to the same path.
        if (how == SaveRead::Damaged)
            keepUnreadableSave(text);
    }
    // A package loaded before goes on from what it held (restoreHeldState);
    // one that starts fresh owns that state, unless its file was left as it
    // is this run for a cause of the process: the file then holds the
    // player's state.
    if (how == SaveRead::Read)
        ownsState_ = true;
    else if (!loaded_)
        ownsState_ = how == SaveRead::Damaged || !HeldFiles::held(getSavePath());
    return how;
}

// `held` is a save document as text, the form load reads; empty means there is nothing to restore
// and gives false. `how` is the outcome of readSave and affects just the warnings.
bool Game::restoreHeldState(const std::string& held, SaveRead how)
{
    if (held.empty())
        return false;
    load(held);
    const std::string path = getSavePath();
    const std::string name = episode_ != nullptr ? episode_->getName() : std::string();
    // A package that keeps no save file has none to lose.
    if (how == SaveRead::None && !path.empty() && !HeldFiles::held(path))
        ofLog(OF_LOG_WARNING,
              "package %s: the save file %s is gone; the package goes on from memory and writes it again",
              name.c_str(), path.c_str());
    else if (how == SaveRead::Damaged)
        ofLog(OF_LOG_WARNING, "package %s: the package goes on from memory and writes %s again", name.c_str(),
              path.c_str());
    // The && matters: release has an effect, and it is not reached for a package that doesn't own
    // its state, whose file therefore stays held.
    if (ownsState_ && HeldFiles::release(path))
        ofLog(OF_LOG_WARNING, "package %s: the package's state in memory is the player's; %s is written from it",
              name.c_str(), path.c_str());
    return true;
}

void Game::keepUnreadableSave(const std::string& text)
{
    keepUnreadableFile("package " + (episode_ != nullptr ? episode_->getName() : std::string()), getSavePath(), text);
}

// Both refusals come before any field is changed, so a damaged text leaves the game as it was.
// Past them the result is true even when parts are absent. Lists are added to, not emptied first;
// a caller that wants a clean state must clear them before.
bool Game::load(const std::string& text)
{
    using game_save_detail::readFlag;
    TiXmlDocument document;
    if (!xmlParseDocument(document, text, getSavePath()))
        return false;
    const TiXmlElement* save = document.RootElement();
    if (save == nullptr || save->ValueStr() != "Save")
        return false;

    // Overwritten when the attribute exists; otherwise the current value stands. The episode
    // version follows the same rule.
    if (save->Attribute("completed") != nullptr)
        completed_ = xmlAttrInt(save, "completed", 0) != 0;
    // A negative value means not known yet. Once getSaveVersion or an earlier load has settled it,
    // later texts don't change it.
    if (saveVersion_ < 0)
        saveVersion_ = xmlAttrInt(save, "save_version", 0);
    if (save->Attribute("episode_version") != nullptr)
        episodeVersion_ = xmlAttrInt(save, "episode_version", 0);
    // save writes this flag after the elements, so it is fetched ahead of the loop to be in place
    // while readElementList opens them. The loop meets the tag again in its turn.
    readFlag(save->FirstChildElement("Unlocked"), unlocked_);

    for (const TiXmlElement* child = save->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        const std::string& tag = child->ValueStr();
        if (tag == "ElementList") {
            readElementList(child);
        } else if (tag == "LastReactions") {
            for (const TiXmlElement* entry = child->FirstChildElement(); entry != nullptr;
                 entry = entry->NextSiblingElement()) {
                ReactionInfo reaction;
                if (game_save_detail::readReaction(entry, reaction))
                    lastReactions_.push_back(reaction);
            }
        } else if (tag == "AllReactions") {
            readMadeReactions(child);
        } else if (tag == "Actions") {
            if (episode_ != nullptr)
                loadConditionStates(episode_->getConditions(), child);
        } else if (tag == "Rememeber") {
            if (const char* name = child->Attribute("name"))
                rememberedElement_ = name;
        } else if (tag == "Unlocked") {
            readFlag(child, unlocked_);
        } else if (tag == "CanOpened") {
            readFlag(child, canOpen_);
        }
    }

    // Runs after the loop, when the elements have been opened with their ghost times. A time of 0
    // marks no ghost and is left out.
    for (const auto& [name, element] : openedElements_)
        if (element->getGhostTime() >= 1)
            ghostList_.emplace(element->getGhostTime(), name);
    StringStringProperty::load(save);
    return true;
}

void Game::readElementList(const TiXmlElement* list)
{
    using game_save_detail::parseWholeSigned;
    using game_save_detail::parseWholeUnsigned;
    for (const TiXmlElement* entry = list->FirstChildElement("Element"); entry != nullptr;
         entry = entry->NextSiblingElement("Element")) {
        const char* name = entry->Attribute("name");
        if (name == nullptr)
            continue;
        int64_t ghost = 0;
        // A missing or malformed time is taken as 0, that is, no ghost.
        if (!parseWholeUnsigned(entry->Attribute("ghost_time"), ghost))
            ghost = 0;
        // A name the package doesn't know is skipped, and as save writes opened elements alone, it
        // is gone from the next written file.
        ElementInfo* element = findElement(name);
        if (element == nullptr)
            continue;
        // The saved count and start mark are in place before the element
        // opens: what hears of the opening (the registry of discovered
        // elements keeps a copy) sees the element as saved.
        int64_t count = 0;
        // Remembered because the count is set twice: with count="0" the element is set to 0,
        // raised to 1 by opening, then set back to 0. Without a valid count, whatever opening
        // leaves stands.
        const bool counted = parseWholeUnsigned(entry->Attribute("count"), count);
        int64_t initial = 0;
        // Any whole number other than 1 becomes 0, "-1" included; a missing or malformed mark
        // leaves the element's own.
        if (parseWholeSigned(entry->Attribute("initial"), initial))
            element->setInitial(initial == 1 ? 1 : 0);
        if (counted)
            element->setCount(count);
        openElement(name, ghost, false);
        // Opening raises a count of 0 to 1; the saved count stands.
        if (counted)
            element->setCount(count);
    }
}

void Game::readMadeReactions(const TiXmlElement* list)
{
    if (episode_ == nullptr)
        return;
    // Every reaction of the episode is kept, also one that kids-safe hides
    // from the views: the history survives switching the option on.
    const LogicReactionList::ReactionSet& known = episode_->getReactionList().getReactionSet();
    for (const TiXmlElement* entry = list->FirstChildElement(); entry != nullptr; entry = entry->NextSiblingElement()) {
        ReactionInfo reaction;
        // The lookup goes by sources alone, so saved results aren't compared with the episode's. A
        // reaction whose sources the episode no longer combines is dropped.
        if (game_save_detail::readReaction(entry, reaction) && known.find(reaction.getSources()) != known.end())
            madeReactions_.insert(reaction);
    }
}

// ---------------------------------------------------------------- versions

int Game::getSaveVersion()
{
    // The answer is kept in saveVersion_, so the file is read at most once for it, and not at all
    // when load has set a version before.
    if (saveVersion_ >= 0)
        return saveVersion_;
    // Stays 2 when there is no readable save, so a new package passes the version check in
    // getProgress. A save with save_version="1" gives 1, and an unfinished package then reports
    // (0, 1).
    saveVersion_ = 2;
    std::string text;
    TiXmlDocument document;
    if (readSaveFile(text) && xmlParseDocument(document, text, getSavePath())) {
        const TiXmlElement* save = document.RootElement();
        if (save != nullptr && save->ValueStr() == "Save")
            saveVersion_ = xmlAttrInt(save, "save_version", 0);
    }
    return saveVersion_;
}

void Game::convertEpisode()
{
    if (episode_ == nullptr)
        return;
    // Converts step by step: with a save at 1 and an episode at 3, the converter for 1 may move it
    // to 2, then the one for 2 to 3. The test is for inequality, so a save with a higher version
    // than the episode enters the loop too.
    while (episodeVersion_ != episode_->getVersion()) {
        int before = episodeVersion_;
        EpisodeConverter* converter = findEpisodeConverter(episode_->getName(), episodeVersion_);
        // Needs no null check, because findEpisodeConverter ends with a plain EpisodeConverter.
        // The converter itself has to move episodeVersion_ on.
        converter->convert(this);
        delete converter;
        if (episodeVersion_ == before) {
            // A converter that does not move the version on would loop for ever.
            ofLog(OF_LOG_ERROR, "package %s: the episode converter left version %d; taking version %d",
                  episode_->getName().c_str(), before, episode_->getVersion());
            episodeVersion_ = episode_->getVersion();
        }
    }
}

// Goes from the specific to the general: for an episode "forest" at version 2 it tries
// "episode_converter_forest_2", then "episode_converter_forest", then the base class. The caller
// owns the result and deletes it.
EpisodeConverter* Game::findEpisodeConverter(const std::string& episodeName, int version)
{
    std::string base = "episode_converter_" + episodeName;
    if (EpisodeConverter* converter = im::Factory::create<EpisodeConverter>(base + "_" + std::to_string(version)))
        return converter;
    if (EpisodeConverter* converter = im::Factory::create<EpisodeConverter>(base))
        return converter;
    return new EpisodeConverter;
}
