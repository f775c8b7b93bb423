/*
 * Fills one package description from its episode XML and from the elements and reactions files
 * which that XML names. The load step first resets what came from files, then parses the episode,
 * loads both lists, and only then reads the start entries, because these are checked against the
 * loaded elements. A file that cannot be read now makes loading fail, while a missing episode file
 * counts as an empty episode. Parameters and the inherited property map stay separate stores, and
 * lookups try the parameters first.
 */
#include "model/LogicEpisode.h"

#include "core/PathUtils.h"
#include "core/XmlUtils.h"
#include "model/ModelFiles.h"
#include "utils/ofUtils.h"

#include <tinyxml.h>

namespace logic_episode_detail {

// The text of the first child named `name` of `parent`; empty when missing.
std::string childText(const TiXmlElement* parent, const char* name, const std::string& def = std::string())
{
    // `parent` must not be null; a missing child reaches xmlText as a null element.
    return xmlText(parent->FirstChildElement(name), def);
}

} // namespace logic_episode_detail

LogicEpisode::LogicEpisode(const std::string& name) : name_(name) {}

LogicEpisode::~LogicEpisode() = default;

bool LogicEpisode::isPlainFileName(const std::string& name)
{
    // The ".." test matches anywhere in the name, so "a..b" is refused as well as "../a".
    if (name.empty() || name.find("..") != std::string::npos)
        return false;
    for (char c : name) {
        // Plain char may be signed: a UTF-8 byte such as 0xC3 would then be negative, pass as
        // below 0x20 and get the name refused.
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7f)
            return false;
    }
    return true;
}

// The name and the flags set by LogicGame are left alone. On false the members read so far stay
// filled, so the caller must drop the episode, as LogicGame::load does.
bool LogicEpisode::load(const std::string& path, UnreadableData* unreadable)
{
    using logic_episode_detail::childText;
    startElements_.clear();
    resetElements_.clear();
    deleteConditions(conditions_);
    parameters_.clear();
    properties_.clear();
    needArtifacts_.clear();
    path_ = path;
    layout_.clear();
    gameType_.clear();
    saveName_.clear();
    version_ = 0;
    specTotal_ = 0;
    elements_ = LogicElementList();
    // This also puts the file form back to XML until setCsv below chooses again.
    reactions_ = LogicReactionList();

    TiXmlDocument document;
    UnreadableData failed;
    if (!readModelXml(path, document, failed)) {
        if (unreadable != nullptr && !failed.path.empty())
            *unreadable = failed;
        // A missing or unparsable file also ends here, but with an empty failed path, so it gives
        // true and leaves the members reset.
        return failed.path.empty();
    }

    const TiXmlElement* episode = document.FirstChildElement("Episode");
    if (episode != nullptr) {
        version_ = readLeadingIntAttr(episode, "version", 0);
        specTotal_ = readLeadingIntAttr(episode, "spec_total", 0);
        layout_ = childText(episode, "Layout");
        std::string elementsFile = childText(episode, "Elements");
        const TiXmlElement* reactionsElement = episode->FirstChildElement("Reactions");
        std::string reactionsFile = xmlText(reactionsElement, std::string());
        bool csv = xmlAttrString(reactionsElement, "type", "xml") == "csv";
        // The default applies only when there is an Episode element; otherwise the type stays
        // empty.
        gameType_ = childText(episode, "GameType", GameTypes::kMain);

        loadConditions(conditions_, episode->FirstChildElement("Actions"));

        std::string save = childText(episode, "Save");
        if (isPlainFileName(save))
            saveName_ = save;
        else if (!save.empty())
            ofLog(OF_LOG_ERROR, "package %s: save name \"%s\" refused (not a plain file name); progress is not saved",
                  name_.c_str(), save.c_str());

        if (!elementsFile.empty() && !elements_.load(resolvePath(path, elementsFile), unreadable))
            return false;
        // Must come before reactions_.load, which picks its parser by this flag.
        reactions_.setCsv(csv);
        if (!reactionsFile.empty() && !reactions_.load(resolvePath(path, reactionsFile), unreadable))
            return false;

        if (const TiXmlElement* start = episode->FirstChildElement("Start")) {
            for (const TiXmlElement* entry = start->FirstChildElement("Element"); entry != nullptr;
                 entry = entry->NextSiblingElement("Element")) {
                std::string name = xmlText(entry, std::string());
                if (name.empty())
                    continue;
                startElements_.insert(name);
                int count = readLeadingIntAttr(entry, "count", 0);
                // Needs the elements loaded above. A count of 3 is written into the element's
                // record; a count of 0 or 1 leaves that record as it was.
                LogicElementInfo* info = elements_.findElement(name);
                if (info != nullptr && count > 1)
                    info->setCount(count);
            }
        }
        if (const TiXmlElement* reset = episode->FirstChildElement("Reset")) {
            for (const TiXmlElement* entry = reset->FirstChildElement("Element"); entry != nullptr;
                 entry = entry->NextSiblingElement("Element")) {
                std::string name = xmlText(entry, std::string());
                if (!name.empty())
                    resetElements_.insert(name);
            }
        }
        if (const TiXmlElement* artifacts = episode->FirstChildElement("NeedArtifacts")) {
            for (const TiXmlElement* entry = artifacts->FirstChildElement("Artifact"); entry != nullptr;
                 entry = entry->NextSiblingElement("Artifact")) {
                std::string name = xmlText(entry, std::string());
                if (!name.empty())
                    needArtifacts_.push_back(name);
            }
        }
        // Drops start names that have no element, so each one left can be found in elements_.
        // Reset names are not filtered this way. erase already returns the following iterator,
        // hence no increment after it.
        for (auto it = startElements_.begin(); it != startElements_.end();) {
            if (elements_.findElement(*it) == nullptr)
                it = startElements_.erase(it);
            else
                ++it;
        }
        for (const TiXmlElement* block = episode->FirstChildElement("Parameters"); block != nullptr;
             block = block->NextSiblingElement("Parameters")) {
            for (const TiXmlElement* param = block->FirstChildElement("Param"); param != nullptr;
                 param = param->NextSiblingElement("Param")) {
                std::string name = xmlAttrString(param, "name", std::string());
                std::string value = xmlText(param, std::string());
                // An entry without text is skipped, so getParameter can still fall back to a
                // property or the default. Of equal names the last one wins.
                if (!name.empty() && !value.empty())
                    parameters_[name] = value;
            }
        }
    }
    // The property map comes from the root element (the "Episode" element of a
    // well-formed file).
    StringStringProperty::load(episode != nullptr ? episode : document.RootElement());
    return true;
}

std::string LogicEpisode::getParameter(const std::string& key, const std::string& def) const
{
    auto found = parameters_.find(key);
    if (found != parameters_.end())
        return found->second;
    return has(key) ? getString(key) : def;
}

bool LogicEpisode::hasParameter(const std::string& key) const
{
    return parameters_.find(key) != parameters_.end() || has(key);
}
