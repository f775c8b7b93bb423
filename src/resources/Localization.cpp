/*
 * Finds the language folders under a root folder, picks one for a requested code and answers key
 * look-ups from the tables read out of it. The scan fills languages_ with upper-cased codes and
 * real folder names; an unknown code falls back to the device's first preferred language, its
 * substitute or the default code. A language change then fills strings_, links_, letters_ and
 * alphabetOrder_, which the getters read until the next change. The static plural look-up goes
 * through instance_, so it finds texts only once that pointer is set.
 */
#include "resources/Localization.h"

#include "addons/ofxDirList.h"
#include "core/CharsetRetriever.h"
#include "core/Device.h"
#include "core/FileNames.h"
#include "core/PathUtils.h"
#include "core/StringUtils.h"
#include "core/XmlUtils.h"
#include "resources/TextEscapes.h"

#include <cstdlib>
#include <fmt/format.h>
#include <vector>

std::atomic<Localization*> Localization::instance_{nullptr};

namespace localization_detail {

const std::string kAlphabetFileName = "alphabet.xml";
const std::string kKnowledgeFileName = "knowledge.xml";

// Reads and parses a file through the Device; false when either fails.
bool readXml(const std::string& path, TiXmlDocument& document)
{
    Device* device = Device::instance();
    std::string text;
    if (device == nullptr || !device->readResource(path, text))
        return false;
    return xmlParseDocument(document, text, path);
}

} // namespace localization_detail

Localization::Localization(const std::string& rootFolder, const std::string& defaultCode)
    : rootFolder_(rootFolder), defaultLanguage_(toUpper(defaultCode))
{
}

Localization::~Localization()
{
    // The exchange clears the pointer only when it still refers to this object, so destroying an
    // old instance leaves a newer one in place. A failed compare overwrites its first argument,
    // hence the local copy.
    Localization* self = this;
    instance_.compare_exchange_strong(self, nullptr);
}

Localization* Localization::instance()
{
    return instance_.load(std::memory_order_acquire);
}

void Localization::setInstance(Localization* localization)
{
    // Pairs with the acquire load in instance(): a thread that sees the pointer also sees what was
    // written to the object before this store.
    instance_.store(localization, std::memory_order_release);
}

void Localization::setRootFolder(const std::string& path)
{
    rootFolder_ = path;
    // scanLanguages lists folders only while languages_ is empty, so without this clear the
    // languages of the old root would stay.
    languages_.clear();
    scanLanguages(false);
}

void Localization::loadSubstitutions()
{
    TiXmlDocument document;
    if (!localization_detail::readXml(rootFolder_ + "/" + kSubstitutionsFileName, document))
        return;
    const TiXmlElement* root = document.FirstChildElement("Substitutions");
    if (root == nullptr)
        return;
    for (const TiXmlElement* pair = root->FirstChildElement("Substitution"); pair != nullptr;
         pair = pair->NextSiblingElement("Substitution")) {
        std::string from = xmlAttrString(pair, "from", std::string());
        std::string to = xmlAttrString(pair, "to", std::string());
        // Both codes are upper-cased to match the keys of languages_. A pair with an empty side is
        // dropped, and a repeated "from" keeps the last "to".
        if (!from.empty() && !to.empty())
            substitutions_[toUpper(from)] = toUpper(to);
    }
}

std::set<std::string> Localization::scanLanguages(bool refresh)
{
    if (refresh) {
        languages_.clear();
        substitutions_.clear();
    }
    if (refresh || substitutions_.empty())
        loadSubstitutions();
    if (languages_.empty()) {
        Device* device = Device::instance();
        // The kit lists names sorted byte-wise, so every machine finds the same.
        for (const std::string& name : ofxDirList::listDir(rootFolder_)) {
            if (name.find('.') != std::string::npos || device == nullptr)
                continue;
            std::string text;
            // A folder "en" is stored under "EN" with the value "en", so look-ups ignore case
            // while paths keep the real spelling.
            if (device->readResource(rootFolder_ + "/" + name + "/" + mainFileName_, text) && !text.empty())
                languages_[toUpper(name)] = name;
        }
    }
    std::set<std::string> codes;
    for (const auto& [code, folder] : languages_)
        codes.insert(code);
    return codes;
}

// Only the first preferred language counts. If it is "PT", no PT folder exists and a pair leads
// from PT to ES, the answer is ES when that folder was found, else the default code. The default
// code is not checked against languages_, so callers must handle a code without a folder.
std::string Localization::getDefaultLanguage()
{
    if (!resolvedDefaultLanguage_.empty())
        return resolvedDefaultLanguage_;
    std::string result = defaultLanguage_;
    scanLanguages(false);
    Device* device = Device::instance();
    std::vector<std::string> preferred = device != nullptr ? device->getPreferredLanguages() : std::vector<std::string>();
    if (!preferred.empty()) {
        std::string first = toUpper(preferred.front());
        if (languages_.count(first) != 0) {
            result = first;
        } else {
            auto substitute = substitutions_.find(first);
            if (substitute != substitutions_.end() && languages_.count(substitute->second) != 0)
                result = substitute->second;
        }
    }
    resolvedDefaultLanguage_ = toUpper(result);
    return resolvedDefaultLanguage_;
}

// Checks the code against the languages listed so far, so scanLanguages must have run before;
// otherwise even a valid code gives the default.
std::string Localization::resolveLanguage(const std::string& code)
{
    std::string upper = toUpper(code);
    if (languages_.count(upper) != 0)
        return upper;
    return getDefaultLanguage();
}

std::string Localization::getLanguageFolder(const std::string& code)
{
    auto found = languages_.find(resolveLanguage(code));
    if (found == languages_.end())
        return std::string();
    return joinPath(rootFolder_, found->second);
}

std::string Localization::currentLanguageFolder()
{
    return getLanguageFolder(currentLanguage_);
}

void Localization::setLanguage(const std::string& code, CharsetRetriever* collector)
{
    std::string upper = toUpper(code);
    scanLanguages(false);
    if (upper == currentLanguage_)
        return;
    // links_ has to be emptied here because loadLinks adds to it in place, while strings_ is
    // replaced as a whole below.
    strings_.clear();
    links_.clear();
    std::string resolved = resolveLanguage(upper);
    // The requested code is kept, not the resolved one, so asking again for a code without its own
    // folder returns early instead of reloading.
    currentLanguage_ = upper;
    auto found = languages_.find(resolved);
    if (found != languages_.end()) {
        strings_ = loadLanguageFolder(joinPath(rootFolder_, found->second));
    } else {
        // No language at all: nothing to read, and nothing of the old one stays.
        letters_.clear();
        alphabetOrder_.reset();
    }
    if (collector != nullptr) {
        for (const auto& [key, text] : strings_)
            collector->addText(text);
    }
}

// Merges one file into the table. A generic file only adds keys still missing, so the first one
// read wins. An overriding file, marked by the game identifier in its name or by a listed
// platform, replaces what is there, and its texts also outlast generic files read later because
// their keys are then present. Among overriding files the last one read wins.
void Localization::loadStringTable(const std::string& path, const std::string& fileName,
                                   std::map<std::string, std::string>& table)
{
    TiXmlDocument document;
    if (!localization_detail::readXml(path, document))
        return;
    const TiXmlElement* root = document.FirstChildElement("Localization");
    if (root == nullptr)
        return;
    Device* device = Device::instance();
    // Only a game identifier that is not empty can mark a file as this game's own.
    std::string gameId = device != nullptr ? device->getGameID() : std::string();
    bool override = !gameId.empty() && fileName.find(gameId) != std::string::npos;
    if (const char* platforms = root->Attribute("platform")) {
        std::string platform = device != nullptr ? device->getPlatform() : std::string();
        std::vector<std::string> names;
        splitString(names, platforms, " ,;", true);
        bool listed = false;
        for (const std::string& name : names)
            listed = listed || name == platform;
        // A listed platform makes the file override. An unlisted one skips the file, unless the
        // game identifier in its name already made it override.
        if (listed)
            override = true;
        else if (!override)
            return;
    }
    for (const TiXmlElement* entry = root->FirstChildElement("String"); entry != nullptr;
         entry = entry->NextSiblingElement("String")) {
        std::string key = expandNewlineEscapes(xmlAttrString(entry, "name", std::string()));
        std::string text = expandNewlineEscapes(xmlText(entry, std::string()));
        if (override || table.count(key) == 0)
            table[key] = text;
    }
}

void Localization::loadLinks(const std::string& path)
{
    TiXmlDocument document;
    if (!localization_detail::readXml(path, document))
        return;
    const TiXmlElement* root = document.FirstChildElement("Links");
    if (root == nullptr)
        return;
    for (const TiXmlElement* entry = root->FirstChildElement("String"); entry != nullptr;
         entry = entry->NextSiblingElement("String"))
        links_[xmlAttrString(entry, "name", std::string())] = xmlText(entry, std::string());
}

std::map<std::string, std::string> Localization::loadLanguageFolder(const std::string& folder)
{
    std::map<std::string, std::string> table;
    // Cleared before the loop, so a folder without an alphabet file does not keep the letters and
    // order of the previous language.
    letters_.clear();
    alphabetOrder_.reset();
    // Sorted listing: of two generic tables the one first by name wins a key.
    for (const std::string& name : ofxDirList::listDir(folder)) {
        if (name.find(".xml") == std::string::npos)
            continue;
        std::string path = joinPath(folder, name);
        if (name == localization_detail::kAlphabetFileName) {
            letters_.load(path);
            alphabetOrder_.load(path);
        } else if (name == localization_detail::kKnowledgeFileName) {
            loadLinks(path);
        } else {
            loadStringTable(path, name, table);
        }
    }
    return table;
}

std::string Localization::getString(const std::string& key, int flags) const
{
    auto found = strings_.find(key);
    if (found != strings_.end())
        return found->second;
    return (flags & kEmptyWhenMissing) != 0 ? std::string() : key;
}

std::string Localization::getLink(const std::string& name) const
{
    auto found = links_.find(name);
    return found == links_.end() ? std::string() : found->second;
}

// The map is sorted, so keys sharing a prefix stand together and the loop can stop at the first
// key without it. With "tip1", "tip2" and "top", the prefix "tip" collects two keys. An empty
// prefix matches every key.
std::string Localization::randomKeyWithPrefix(const std::string& prefix) const
{
    std::vector<const std::string*> keys;
    for (auto it = strings_.lower_bound(prefix); it != strings_.end() && it->first.compare(0, prefix.size(), prefix) == 0;
         ++it)
        keys.push_back(&it->first);
    if (keys.empty())
        return std::string();
    return *keys[static_cast<size_t>(std::rand()) % keys.size()];
}

std::string Localization::getRandomStringWithPrefix(const std::string& prefix) const
{
    std::string key = randomKeyWithPrefix(prefix);
    return key.empty() ? std::string() : getString(key);
}

// Builds candidate keys and returns the text of the first one that has any. Count 1 tries "1" +
// key; 5 tries "5" + key, then "1x" + key; 12 tries "x2" + key, then "1x" + key; 21 tries "x1" +
// key, "1" + key, then "1x" + key. The plain key comes last.
std::string Localization::getPluralString(const std::string& key, int32_t count)
{
    Localization* localization = instance();
    auto lookUp = [localization](const std::string& candidate) {
        return localization != nullptr ? localization->getString(candidate) : candidate;
    };
    // In 64 bits, so the most negative count has a magnitude too.
    int64_t magnitude = count < 0 ? -static_cast<int64_t>(count) : static_cast<int64_t>(count);
    int64_t digit = magnitude % 10;
    int64_t lastTwo = magnitude % 100;
    std::vector<std::string> candidates;
    if (lastTwo >= 10)
        candidates.push_back(fmt::format("x{}{}", digit, key));
    if (lastTwo < 10 || lastTwo > 19)
        candidates.push_back(fmt::format("{}{}", digit, key));
    if (magnitude != 1 && magnitude != 2)
        candidates.push_back("1x" + key);
    for (const std::string& candidate : candidates) {
        std::string text = lookUp(candidate);
        // getString gives a missing key back unchanged, so a text equal to its key counts as not
        // found. Without an instance this holds for each candidate, and the plain key is returned.
        if (text != candidate)
            return text;
    }
    return lookUp(key);
}
