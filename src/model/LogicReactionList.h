#pragma once

#include "model/LogicReactionInfo.h"
#include "model/ModelFiles.h"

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

    // Replaces the set with the reactions of the bundle file at `path`. A
    // missing or unparsable file gives an empty set; of two reactions with the
    // same sources the first is kept. False when the file cannot be read now
    // (ModelFiles.h, named in `unreadable` when given): the set is then empty
    // and nothing may be built on it.
    bool load(const std::string& path, UnreadableData* unreadable = nullptr);

    const ReactionSet& getReactionSet() const { return reactions_; }

private:
    bool loadCsv(const std::string& path, UnreadableData& unreadable);
    bool loadXml(const std::string& path, UnreadableData& unreadable);

    bool csv_ = false;
    ReactionSet reactions_;
};
