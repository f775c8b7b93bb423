/*
 * Keeps flags by name; asking for an unknown name gives false and adds no entry.
 */
#include "model/ReactionResult.h"

bool ReactionResult::isMarked(const std::string& name) const
{
    auto found = marked_.find(name);
    return found != marked_.end() && found->second;
}

void ReactionResult::setMarked(const std::string& name, bool marked)
{
    marked_[name] = marked;
}
