#pragma once

#include "model/LogicReactionInfo.h"

#include <set>
#include <string>

// The reactions of one package, read from its reactions file (XML or CSV). At
// most one reaction per source multiset; a pair is found with one lookup:
//     set.find(ReactionSource(first, second))
class LogicReactionList {
public:
    using ReactionSet = std::set<LogicReactionInfo, LogicReactionInfo::Less>;

    // Chooses the file form of the next load: CSV when true, XML when false.
    void setCsv(bool csv) { csv_ = csv; }
    bool isCsv() const { return csv_; }

    // Replaces the set with the reactions of the bundle file at `path`. An
    // unreadable file gives an empty set; of two reactions with the same sources
    // the first is kept.
    void load(const std::string& path);

    const ReactionSet& getReactionSet() const { return reactions_; }

private:
    void loadCsv(const std::string& path);
    void loadXml(const std::string& path);

    bool csv_ = false;
    ReactionSet reactions_;
};
