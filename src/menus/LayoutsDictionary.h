#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

// The bundle's dictionary of stable names for click parameters
// ("data/layouts_dictionary.xml": a root element whose every child element is
// a key, its text the value, as a rule a screen name). Saves keep the key in
// place of a parameter, so a renamed screen still opens. The file is read
// once, at the first lookup; a missing or unreadable file answers every lookup
// with an empty text. The set-up thread and the main thread may both ask.
class LayoutsDictionary {
public:
    static constexpr const char* kFileName = "data/layouts_dictionary.xml";

    // The text of the first entry named `key`; empty for an empty key, a key
    // that is not there or an entry without text.
    static std::string valueOf(const std::string& key);
    // The name of the first entry, in file order, whose text equals `value`
    // byte for byte; empty for an empty value or none.
    static std::string keyOf(const std::string& value);
    // Forgets what was read: the next lookup reads the file again (a data
    // folder changed, or a test rewrote the file).
    static void forget();

private:
    using Entries = std::vector<std::pair<std::string, std::string>>;
    // Reads the file on first use; call with the lock held.
    static const Entries& entries();

    static std::mutex lock_;
    static bool read_;
    static Entries entries_;
};
