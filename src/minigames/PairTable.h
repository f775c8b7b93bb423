#pragma once

#include "tutorial/PairReaction.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

// The two-source reactions of a package as plain records, with an index from
// the unordered pair of sources to its first record and the partner list of
// every name. Answers what findPairReaction and collectPairPartners answer on
// the records, without the scans.
class PairTable {
public:
    void clear();
    // Appends a record; its pair and its partners join the indexes.
    void add(const PairReaction& pair);

    const std::vector<PairReaction>& records() const { return records_; }
    size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }

    // The first record of a and b in either order; null when none.
    const PairReaction* find(const std::string& a, const std::string& b) const;
    // The distinct partners of the name in record order; empty for none.
    const std::vector<std::string>& partners(const std::string& name) const;
    bool hasPartner(const std::string& name) const { return !partners(name).empty(); }

private:
    static std::pair<std::string, std::string> key(const std::string& a, const std::string& b);
    void addPartner(const std::string& name, const std::string& partner);

    std::vector<PairReaction> records_;
    std::map<std::pair<std::string, std::string>, size_t> index_;
    std::map<std::string, std::vector<std::string>> partners_;
};
