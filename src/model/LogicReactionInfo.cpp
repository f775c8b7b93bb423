/*
 * Builds keys with empty results, which suffice for lookup because ordering ignores results.
 */
#include "model/LogicReactionInfo.h"

LogicReactionInfo LogicReactionInfo::fromSources(const ReactionSource& sources)
{
    return LogicReactionInfo(sources, ReactionResult());
}

std::string LogicReactionInfo::toString() const
{
    return sources_.toString() + " = " + results_.toString();
}
