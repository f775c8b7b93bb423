/*
 * Reads quote and message rows from CSV files into one map of entry lists and hands them out by
 * key, at random or by wrapped position. Both loaders append to that map and then empty the flat
 * cache of all entries, which getEntryAt rebuilds when it is next called without keys. The other
 * lookups go through getEntries, which answers an unknown key with a shared empty list, so callers
 * need no separate check for a missing key.
 */
#include "resources/QuoteManager.h"

#include "core/CSVParser.h"
#include "core/CharsetRetriever.h"
#include "math/ofMath.h"
#include "resources/TextEscapes.h"

namespace quote_manager_detail {

// Has static lifetime because getEntries returns a reference to it when a key is unknown.
const std::vector<QuoteEntry> kNoEntries;

// A uniform index below `count` (at least 1) from the kit's random source.
size_t randomIndex(size_t count)
{
    size_t index = static_cast<size_t>(ofRandom(0.0f, static_cast<float>(count)));
    // A draw equal to `count` would index one past the end: with a count of 3, a drawn 3.0 becomes
    // 2.
    return index < count ? index : count - 1;
}

void collect(CharsetRetriever* collector, const std::string& text, const std::string& third)
{
    if (collector == nullptr)
        return;
    collector->addText(text);
    collector->addText(third);
}

} // namespace quote_manager_detail

void QuoteManager::clear()
{
    quoteLists_.clear();
    allEntries_.clear();
}

void QuoteManager::loadQuotes(const std::string& path, CharsetRetriever* collector, bool replace)
{
    CSVParser csv(',', '"');
    csv.parseFile(path);
    int rows = csv.getRowCount();
    if (replace) {
        // Emptying is a pass of its own because a key may occur on several rows. If two rows share
        // a key, clearing inside the append loop would lose the first one.
        for (int row = 0; row < rows; ++row) {
            if (csv.getColumnCount(row) >= 2)
                quoteLists_[csv.getCell(0, row)].clear();
        }
    }
    for (int row = 0; row < rows; ++row) {
        if (csv.getColumnCount(row) < 2)
            continue;
        const std::string& key = csv.getCell(0, row);
        std::string text = expandNewlineEscapes(csv.getCell(1, row));
        // A row of two cells gets this far as well, so getCell has to answer for a column the row
        // lacks.
        const std::string& author = csv.getCell(2, row);
        quoteLists_[key].emplace_back(key, text, author);
        quote_manager_detail::collect(collector, text, author);
    }
    // The cache holds copies, so it is out of date once a list has changed.
    allEntries_.clear();
}

void QuoteManager::loadMessages(const std::string& path, CharsetRetriever* collector, bool replace)
{
    CSVParser csv(',', '"');
    csv.parseFile(path);
    int rows = csv.getRowCount();
    if (replace) {
        for (int row = 0; row < rows; ++row) {
            if (csv.getColumnCount(row) < 3)
                continue;
            // Both joined names are emptied because the loop below fills both. This map also holds
            // the quotes, so any list under the same key is emptied, whichever loader filled it.
            quoteLists_[csv.getCell(0, row) + csv.getCell(1, row)].clear();
            quoteLists_[csv.getCell(1, row) + csv.getCell(0, row)].clear();
        }
    }
    for (int row = 0; row < rows; ++row) {
        if (csv.getColumnCount(row) < 3)
            continue;
        const std::string& first = csv.getCell(0, row);
        const std::string& second = csv.getCell(1, row);
        std::string text = expandNewlineEscapes(csv.getCell(2, row));
        const std::string& extra = csv.getCell(3, row);
        // The names are joined without a separator: "fire" and "water" are stored under
        // "firewater" and "waterfire". A row naming one element twice adds two entries to a single
        // list.
        quoteLists_[first + second].emplace_back(first + second, text, extra);
        quoteLists_[second + first].emplace_back(second + first, text, extra);
        quote_manager_detail::collect(collector, text, extra);
    }
    allEntries_.clear();
}

const std::vector<QuoteEntry>& QuoteManager::getEntries(const std::string& key) const
{
    // Uses find, since operator[] would insert a list and cannot be called on a const map. The
    // returned reference points into the map, so do not keep it across a load or clear.
    auto found = quoteLists_.find(key);
    return found == quoteLists_.end() ? quote_manager_detail::kNoEntries : found->second;
}

QuoteEntry QuoteManager::getRandom(const std::string& key) const
{
    const std::vector<QuoteEntry>& entries = getEntries(key);
    // randomIndex needs a count of at least 1.
    if (entries.empty())
        return QuoteEntry();
    return entries[quote_manager_detail::randomIndex(entries.size())];
}

QuoteEntry QuoteManager::getRandomForKeys(const std::vector<std::string>& keys) const
{
    if (keys.empty())
        return QuoteEntry();
    // The key is drawn before the entry, so list length does not weigh in: of two keys with 1 and
    // 9 entries, the single entry comes up about half the time. Drawing a key without entries
    // gives the empty entry even if other keys have some.
    return getRandom(keys[quote_manager_detail::randomIndex(keys.size())]);
}

QuoteEntry QuoteManager::getEntryAt(const std::vector<std::string>& keys, int index, int* count)
{
    std::vector<QuoteEntry> joined;
    const std::vector<QuoteEntry>* entries = &joined;
    if (keys.empty()) {
        if (allEntries_.empty()) {
            // The map is walked in key order, so positions are stable until the next load or
            // clear.
            for (const auto& [key, list] : quoteLists_)
                allEntries_.insert(allEntries_.end(), list.begin(), list.end());
        }
        entries = &allEntries_;
    } else {
        for (const std::string& key : keys) {
            const std::vector<QuoteEntry>& list = getEntries(key);
            joined.insert(joined.end(), list.begin(), list.end());
        }
    }
    long long size = static_cast<long long>(entries->size());
    // Written before the empty return, so the caller also learns of a count of 0.
    if (count != nullptr)
        *count = static_cast<int>(size);
    if (size == 0)
        return QuoteEntry();
    // Signed arithmetic keeps the remainder's sign for the correction below. With 5 entries, index
    // 7 gives 2, and index -1 gives -1, which becomes 4.
    long long position = static_cast<long long>(index) % size;
    if (position < 0)
        position += size;
    return (*entries)[static_cast<size_t>(position)];
}
