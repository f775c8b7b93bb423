#pragma once

#include "resources/QuoteEntry.h"

#include <map>
#include <string>
#include <vector>

class CharsetRetriever;

// Quotes keyed by element name and messages keyed by a pair of element names,
// read from the CSV files of the current language folder. Main thread only.
class QuoteManager {
public:
    void clear();

    // Quotes: rows of key, text and an optional author (at least 2 cells).
    // Messages: rows of two element names, text and an optional extra text (at
    // least 3 cells), stored under both orders of the names. With `replace` the
    // file first empties the lists of every key it mentions. The texts go to the
    // collector (may be null). A missing file adds nothing.
    void loadQuotes(const std::string& path, CharsetRetriever* collector, bool replace);
    void loadMessages(const std::string& path, CharsetRetriever* collector, bool replace);

    // The list of a key; the empty list when missing.
    const std::vector<QuoteEntry>& getEntries(const std::string& key) const;
    // A random entry of the key, or the empty entry.
    QuoteEntry getRandom(const std::string& key) const;
    // getRandom of one of the keys picked at random; the empty entry for no keys.
    QuoteEntry getRandomForKeys(const std::vector<std::string>& keys) const;
    // The entry at `index` of the given keys' lists joined in order (of every
    // entry of every key when `keys` is empty). The index wraps around in both
    // directions, so -1 is the last entry. Reports the number of entries.
    QuoteEntry getEntryAt(const std::vector<std::string>& keys, int index, int* count);

private:
    std::map<std::string, std::vector<QuoteEntry>> quoteLists_;
    std::vector<QuoteEntry> allEntries_;
};
