// Reads one input as a small puzzle (elements "e0".."e7", reactions, a
// target, units held and reactions made lately) and runs the dead-end search
// both ways: the checker's fast search and the plain one the tests use as the
// reference. Any difference in the outcome aborts.
#include "../tests/modes/PuzzleSearchReference.h"
#include "model/LogicReactionInfo.h"
#include "model/ReactionResult.h"
#include "model/ReactionSource.h"
#include "modes/PuzzleDeadEndChecker.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    // The next byte, 0 once the input is used up.
    unsigned next() { return at_ < size_ ? data_[at_++] : 0u; }
    bool empty() const { return at_ >= size_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// Folds any byte onto the eight names: 13 gives "e5".
std::string element(unsigned byte)
{
    return "e" + std::to_string(byte % 8);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Bytes bytes(data, size);
    const unsigned reactionCount = bytes.next() % 40;
    std::map<std::string, LogicReactionInfo> byKey;
    for (unsigned i = 0; i < reactionCount && !bytes.empty(); ++i) {
        ReactionSource sources(element(bytes.next()), element(bytes.next()));
        ReactionResult results;
        const unsigned count = 1 + bytes.next() % 3;
        for (unsigned k = 0; k < count; ++k)
            results.insert(element(bytes.next()));
        // The first reaction with a given source text wins and later ones are dropped. The text
        // therefore names one reaction, which the comparison of first steps at the end relies on.
        byKey.emplace(sources.toString(), LogicReactionInfo(sources, results));
    }
    // The map is sorted by source text, so the reactions are sorted again by their own Less. Both
    // searches get this one vector, and firstReaction is an index into it.
    std::set<LogicReactionInfo, LogicReactionInfo::Less> ordered;
    for (const auto& entry : byKey)
        ordered.insert(entry.second);
    const std::vector<LogicReactionInfo> reactions(ordered.begin(), ordered.end());

    const unsigned targetByte = bytes.next();
    // Results are drawn from "e0" to "e7", so no reaction makes "unmade" and the search must also
    // cope with a target out of reach. Byte 247 still gives "e7", while 248 and above give
    // "unmade".
    const std::string target = targetByte >= 248 ? "unmade" : element(targetByte);
    std::map<std::string, int64_t> units;
    for (unsigned i = 0; i < 8; ++i) {
        // Counts run from 0 to 4, and an element with none is left out of the map.
        const unsigned count = bytes.next() % 5;
        if (count != 0)
            units["e" + std::to_string(i)] = count;
    }
    std::vector<std::string> recent;
    const unsigned recentCount = bytes.next() % 8;
    // The same reaction may be drawn more than once. Without the check for an empty list the
    // remainder below would divide by zero.
    for (unsigned i = 0; i < recentCount && !reactions.empty(); ++i)
        recent.push_back(reactions[bytes.next() % reactions.size()].getSources().toString());

    PuzzleDeadEndChecker checker(reactions, target, 3);
    const PuzzleDeadEndChecker::Outcome fast = checker.search(units, recent);
    const puzzleref::Outcome plain = puzzleref::search(reactions, target, units, recent);
    // The number of expansions must match too, so a search that reaches the same answer by more or
    // less work still aborts.
    if (fast.found != plain.found || fast.expansions != plain.expansions)
        std::abort();
    if (fast.found) {
        // A negative index cannot be looked up, so it becomes an empty key before the comparison.
        const std::string key = fast.firstReaction >= 0 ? reactions[fast.firstReaction].getSources().toString() : "";
        if (fast.depth != plain.depth || key != plain.firstKey)
            std::abort();
    } else if (fast.exhausted != plain.exhausted) {
        std::abort();
    }
    return 0;
}
