#pragma once

#include <string>
#include <vector>

class LogicReactionInfo;
class ReactionSource;

// A two-source reaction of a package copied into plain names: the sources and
// the first three results in the reaction's own (sorted) order, empty where
// there are fewer. `used` is free for the mini-games' own marks.
struct PairReaction {
    std::string source1;
    std::string source2;
    std::string result1;
    std::string result2;
    std::string result3;
    bool used = false;

    bool operator==(const PairReaction& other) const = default;
};

// Exactly two sources and at least one result.
bool isPairReaction(const LogicReactionInfo& reaction);
// The record of a reaction: its first two sources and first three results.
PairReaction makePairReaction(const LogicReactionInfo& reaction);
// The sources of a record, to look the reaction up in its package.
ReactionSource makeReactionSource(const PairReaction& pair);
// Appends result 1 when maxCount >= 1, result 2 when >= 2, result 3 when >= 3,
// each only when not empty (unsigned: -1 appends all three).
void appendResults(std::vector<std::string>& out, const PairReaction& pair, unsigned maxCount);
// Both sources are named and both occur in the (non-empty) list.
bool sourcesInList(const PairReaction& pair, const std::vector<std::string>& names);
// Replaces `out` with every element that reacts with `name`, each once, in
// record order (an element paired with itself is its own partner). Nothing
// for an empty name.
void collectPairPartners(const std::string& name, const std::vector<PairReaction>& pairs,
                         std::vector<std::string>& out);
// The first record combining a and b in either order; null when none does.
const PairReaction* findPairReaction(const std::vector<PairReaction>& pairs, const std::string& a,
                                     const std::string& b);
