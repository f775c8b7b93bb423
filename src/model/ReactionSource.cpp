/*
 * Puts both names into the sorted multiset, so their order is lost.
 */
#include "model/ReactionSource.h"

ReactionSource::ReactionSource(const std::string& first, const std::string& second)
{
    insert(first);
    insert(second);
}
