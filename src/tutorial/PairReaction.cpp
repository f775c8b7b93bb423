/*
 * Copies two-source reactions into flat records and answers questions about lists of them.
 * makePairReaction fills a record from a reaction, makeReactionSource goes back to the package's
 * key, and the searches treat the two sources as unordered. The searches compare names only and
 * ignore the `used` mark, whereas the record's operator== includes it.
 */
#include "tutorial/PairReaction.h"

#include "model/LogicReactionInfo.h"
#include "model/ReactionSource.h"

#include <algorithm>

namespace {

bool contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

bool isPairReaction(const LogicReactionInfo& reaction)
{
    return reaction.getSources().size() == 2 && !reaction.getResults().isEmpty();
}

PairReaction makePairReaction(const LogicReactionInfo& reaction)
{
    PairReaction pair;
    auto source = reaction.getSources().begin();
    if (source != reaction.getSources().end())
        pair.source1 = *source++;
    if (source != reaction.getSources().end())
        pair.source2 = *source;
    // Pointers to the three fields let the loop fill them by index; with four results the fourth
    // is dropped, with one the other two stay empty.
    std::string* results[] = {&pair.result1, &pair.result2, &pair.result3};
    size_t index = 0;
    for (const std::string& name : reaction.getResults()) {
        if (index == 3)
            break;
        *results[index++] = name;
    }
    return pair;
}

ReactionSource makeReactionSource(const PairReaction& pair)
{
    return ReactionSource(pair.source1, pair.source2);
}

// maxCount limits the fields looked at, not the names added: with 2, an empty result1 and result2
// "b", only "b" is appended. What `out` already holds stays, and duplicates are not filtered.
void appendResults(std::vector<std::string>& out, const PairReaction& pair, unsigned maxCount)
{
    if (maxCount >= 1 && !pair.result1.empty())
        out.push_back(pair.result1);
    if (maxCount >= 2 && !pair.result2.empty())
        out.push_back(pair.result2);
    if (maxCount >= 3 && !pair.result3.empty())
        out.push_back(pair.result3);
}

bool sourcesInList(const PairReaction& pair, const std::vector<std::string>& names)
{
    if (pair.source1.empty() || pair.source2.empty() || names.empty())
        return false;
    // An element paired with itself needs to be listed only once.
    return contains(names, pair.source1) && contains(names, pair.source2);
}

void collectPairPartners(const std::string& name, const std::vector<PairReaction>& pairs,
                         std::vector<std::string>& out)
{
    // Cleared before `name` is read, so `name` must not refer to an element of `out`. For "a" and
    // the pairs (a,b), (c,a), (b,a), (a,a) the result is b, c, a.
    out.clear();
    if (name.empty())
        return;
    for (const PairReaction& pair : pairs) {
        if (pair.source1 == name) {
            if (!contains(out, pair.source2))
                out.push_back(pair.source2);
        } else if (pair.source2 == name && !contains(out, pair.source1)) {
            out.push_back(pair.source1);
        }
    }
}

const PairReaction* findPairReaction(const std::vector<PairReaction>& pairs, const std::string& a,
                                     const std::string& b)
{
    for (const PairReaction& pair : pairs) {
        if ((pair.source1 == a && pair.source2 == b) || (pair.source1 == b && pair.source2 == a))
            return &pair;
    }
    return nullptr;
}
