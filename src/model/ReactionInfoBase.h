#pragma once

#include <set>
#include <string>

// An ordered multiset of element names: byte-wise order, equal names kept as
// separate entries (an element combined with itself is two entries).
class ReactionInfoBase {
public:
    using Names = std::multiset<std::string>;
    using const_iterator = Names::const_iterator;

    ReactionInfoBase() = default;
    virtual ~ReactionInfoBase() = default;
    ReactionInfoBase(const ReactionInfoBase&) = default;
    ReactionInfoBase& operator=(const ReactionInfoBase&) = default;

    void assign(const ReactionInfoBase& other) { names_ = other.names_; }
    void insert(const std::string& name) { names_.insert(name); }
    size_t size() const { return names_.size(); }
    bool isEmpty() const { return names_.empty(); }
    void clear() { names_.clear(); }
    const_iterator begin() const { return names_.begin(); }
    const_iterator end() const { return names_.end(); }
    bool contains(const std::string& name) const { return names_.count(name) != 0; }
    // Same number of entries, equal one by one in order.
    bool equals(const ReactionInfoBase& other) const { return names_ == other.names_; }
    // The names in order joined by "," ("" for an empty set).
    std::string toString() const;

    const Names& getNames() const { return names_; }

private:
    Names names_;
};
