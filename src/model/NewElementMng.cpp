/*
 * Sums amounts per group in a map; adding creates a missing entry, while reading an absent group
 * inserts nothing.
 */
#include "model/NewElementMng.h"

int64_t NewElementMng::getCount(const std::string& group) const
{
    auto found = counters_.find(group);
    return found != counters_.end() ? found->second : 0;
}

void NewElementMng::add(const std::string& group, int64_t amount)
{
    counters_[group] += amount;
}

size_t NewElementMng::remove(const std::string& group)
{
    return counters_.erase(group);
}
