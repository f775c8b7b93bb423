/*
 * Draws names at random in proportion to their weights. addNames appends and then has
 * computeWeights rate the whole pool, since one new name can change what the others are worth;
 * draw turns the weights into running sums and picks from those. A lookup that starts to answer
 * differently has no effect until computeWeights runs again.
 */
#include "minigames/directmatch/ElementPool.h"

#include "minigames/MiniGameRandom.h"
#include "tutorial/PairReaction.h"

#include <unordered_set>

namespace zo_directmatch {

void ElementPool::addNames(const std::vector<std::string>& names, const Lookup& lookup)
{
    bool added = false;
    for (const std::string& name : names) {
        // Names pushed earlier in this loop are found too, so a repeat within the list is added
        // once.
        if (contains(name))
            continue;
        entries_.push_back(Entry{name, 0, 0, false});
        added = true;
    }
    if (added)
        computeWeights(lookup);
}

void ElementPool::computeWeights(const Lookup& lookup)
{
    std::unordered_set<std::string> inPool;
    for (const Entry& entry : entries_)
        inPool.insert(entry.name);
    for (Entry& p : entries_) {
        int weight = 0;
        for (const Entry& q : entries_) {
            const PairReaction* reaction = lookup(p.name, q.name);
            if (reaction == nullptr)
                continue;
            for (const std::string* result : {&reaction->result1, &reaction->result2, &reaction->result3}) {
                // A reaction with one result outside the pool and one inside it adds 10 + 3 = 13.
                if (!result->empty())
                    weight += inPool.count(*result) != 0 ? 3 : 10;
            }
        }
        p.weight = weight;
        p.excluded = weight == 0;
    }
}

std::string ElementPool::draw(MiniGameRandom& random)
{
    int sum = 0;
    for (Entry& entry : entries_) {
        if (entry.excluded)
            continue;
        sum += entry.weight;
        entry.cumulative = sum;
    }
    if (sum == 0)
        return std::string();
    const int r = random.below(sum);
    for (const Entry& entry : entries_) {
        // Weights 10 and 3 give sums 10 and 13, so r = 9 picks the first entry and r = 10 the
        // second.
        if (!entry.excluded && entry.cumulative > r)
            return entry.name;
    }
    return std::string();
}

bool ElementPool::contains(const std::string& name) const
{
    return find(name) != nullptr;
}

const ElementPool::Entry* ElementPool::find(const std::string& name) const
{
    for (const Entry& entry : entries_) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

} // namespace zo_directmatch
