/*
 * Stores reactions in the order added, with an index by unordered name pair and a partner list per
 * name. All three containers are filled together in add and emptied together in clear, since the
 * index holds positions in the records.
 */
#include "minigames/PairTable.h"

#include <algorithm>

void PairTable::clear()
{
    records_.clear();
    index_.clear();
    partners_.clear();
}

std::pair<std::string, std::string> PairTable::key(const std::string& a, const std::string& b)
{
    // ("water", "fire") and ("fire", "water") both become ("fire", "water").
    return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
}

void PairTable::addPartner(const std::string& name, const std::string& partner)
{
    std::vector<std::string>& list = partners_[name];
    if (std::find(list.begin(), list.end(), partner) == list.end())
        list.push_back(partner);
}

void PairTable::add(const PairReaction& pair)
{
    // Runs before push_back, so the size is the new record's position. For a repeated pair emplace
    // keeps the first entry, and find goes on returning the first record.
    index_.emplace(key(pair.source1, pair.source2), records_.size());
    records_.push_back(pair);
    if (!pair.source1.empty())
        addPartner(pair.source1, pair.source2);
    // A pair of equal names is listed once.
    if (!pair.source2.empty() && pair.source2 != pair.source1)
        addPartner(pair.source2, pair.source1);
}

const PairReaction* PairTable::find(const std::string& a, const std::string& b) const
{
    auto it = index_.find(key(a, b));
    // The pointer refers into the vector, so a later add or clear can invalidate it.
    return it == index_.end() ? nullptr : &records_[it->second];
}

const std::vector<std::string>& PairTable::partners(const std::string& name) const
{
    static const std::vector<std::string> none;
    if (name.empty())
        return none;
    auto it = partners_.find(name);
    return it == partners_.end() ? none : it->second;
}
