#pragma once

#include "resources/AlphabetLetters.h"
#include "resources/AlphabetOrder.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <set>
#include <string>

class CharsetRetriever;

// Turns text keys into the texts of the current language. Each language is a
// folder under the root folder holding XML string tables, a links table
// ("knowledge.xml") and the alphabet file ("alphabet.xml"); a folder is a
// language when its main file ("interface.xml") is present and not empty.
// Created on the set-up thread, used on the main thread; not locked.
class Localization {
public:
    // Bit 0 of getString's flags: a missing key gives the empty text instead of the key.
    static constexpr int kEmptyWhenMissing = 1;

    // Reads nothing yet; the default code is kept upper-cased.
    Localization(const std::string& rootFolder, const std::string& defaultCode);
    Localization(const Localization&) = delete;
    Localization& operator=(const Localization&) = delete;
    ~Localization();

    // The process-wide instance used by the plural look-up and the sort order:
    // set on the set-up thread, read on the main thread.
    static Localization* instance();
    static void setInstance(Localization* localization);

    // Replaces the root folder and lists its languages again.
    void setRootFolder(const std::string& path);
    // Replaces the main file name (before setRootFolder).
    void setMainFileName(const std::string& name) { mainFileName_ = name; }

    // The upper-case codes of the languages found (listed once, or again with refresh).
    std::set<std::string> scanLanguages(bool refresh = false);
    // The upper-cased code when it is a language, else the default language.
    std::string resolveLanguage(const std::string& code);
    // The first preferred language of the device when it is a language (directly
    // or through "subst.xml"), else the default code; computed once.
    std::string getDefaultLanguage();
    // Loads the tables of the code's language (of the default one when the code
    // has none) and hands every text to the collector (may be null). The same
    // code again does nothing.
    void setLanguage(const std::string& code, CharsetRetriever* collector);
    // The code last set (upper case), even when its texts came from another language.
    const std::string& getLanguage() const { return currentLanguage_; }
    // The folder of the resolved code; empty when it has none.
    std::string getLanguageFolder(const std::string& code);
    std::string currentLanguageFolder();

    // The key's text; the key itself (or "" with kEmptyWhenMissing) when missing.
    std::string getString(const std::string& key, int flags = 0) const;
    // The link's text; empty when missing.
    std::string getLink(const std::string& name) const;
    // A random key beginning with the prefix; empty when there is none.
    std::string randomKeyWithPrefix(const std::string& prefix) const;
    std::string getRandomStringWithPrefix(const std::string& prefix) const;
    // The plural form of a key for a count: tries the digit-prefixed keys of the
    // count in the process-wide instance, then the plain key.
    static std::string getPluralString(const std::string& key, int32_t count);

    const AlphabetLetters& getLetters() const { return letters_; }
    const AlphabetOrder& getAlphabetOrder() const { return alphabetOrder_; }
    const std::map<std::string, std::string>& getStrings() const { return strings_; }
    const std::string& getRootFolder() const { return rootFolder_; }

private:
    // Reads the string tables, links, letters and sort order of one folder.
    std::map<std::string, std::string> loadLanguageFolder(const std::string& folder);
    void loadSubstitutions();
    void loadStringTable(const std::string& path, const std::string& fileName,
                         std::map<std::string, std::string>& table);
    void loadLinks(const std::string& path);

    AlphabetLetters letters_;
    AlphabetOrder alphabetOrder_;
    std::string rootFolder_;
    std::string currentLanguage_;
    std::string defaultLanguage_;
    std::string resolvedDefaultLanguage_;
    std::string mainFileName_ = "interface.xml";
    std::map<std::string, std::string> languages_;
    std::map<std::string, std::string> strings_;
    std::map<std::string, std::string> links_;
    std::map<std::string, std::string> substitutions_;

    static std::atomic<Localization*> instance_;
};
