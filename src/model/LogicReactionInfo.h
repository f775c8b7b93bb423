#pragma once

#include "model/ReactionResult.h"
#include "model/ReactionSource.h"
#include "model/TimeHolder.h"

#include <string>

// One reaction: the elements combined and the elements that result. Reactions
// are ordered, and looked up, by their sources alone.
class LogicReactionInfo : public TimeHolder {
public:
    // Orders reactions by sources and also compares a reaction with a bare
    // ReactionSource, so a lookup needs no key record.
    struct Less {
        using is_transparent = void;
        bool operator()(const LogicReactionInfo& a, const LogicReactionInfo& b) const
        {
            return less(a.sources_, b.sources_);
        }
        bool operator()(const LogicReactionInfo& a, const ReactionInfoBase& b) const { return less(a.sources_, b); }
        bool operator()(const ReactionInfoBase& a, const LogicReactionInfo& b) const { return less(a, b.sources_); }
    };

    LogicReactionInfo() = default;
    LogicReactionInfo(const ReactionSource& sources, const ReactionResult& results)
        : sources_(sources), results_(results)
    {
    }
    LogicReactionInfo(const LogicReactionInfo& other) = default;
    LogicReactionInfo& operator=(const LogicReactionInfo& other) = default;

    // The lookup key of a pair: sources copied, no results, time 0.
    static LogicReactionInfo fromSources(const ReactionSource& sources);

    ReactionSource& getSources() { return sources_; }
    const ReactionSource& getSources() const { return sources_; }
    ReactionResult& getResults() { return results_; }
    const ReactionResult& getResults() const { return results_; }

    // Byte-wise on the sources, entry by entry; a proper prefix sorts first.
    bool operator<(const LogicReactionInfo& other) const { return less(sources_, other.sources_); }
    // True when the sources differ; results are not compared.
    bool operator!=(const LogicReactionInfo& other) const { return !sources_.equals(other.sources_); }

    // "a,b = c,d".
    std::string toString() const override;

private:
    static bool less(const ReactionInfoBase& a, const ReactionInfoBase& b)
    {
        return a.getNames() < b.getNames();
    }

    ReactionSource sources_;
    ReactionResult results_;
};
