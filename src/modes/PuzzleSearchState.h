#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The states of one dead-end search, each a fixed-size record in one growing
// buffer: the units of every interned element and the uses of every searched
// reaction, with the depth, the first reaction taken from the start and a hash
// of the uses. States are numbered in the order they were appended, which is
// the breadth-first order of the search: the states before the one being
// expanded are closed, the others are open.
//
// A state is identified by its uses alone: equal uses give equal units,
// since every reaction changes the units by a fixed amount.
class PuzzleSearchState {
public:
    // One searched reaction over interned element numbers.
    struct Reaction {
        int first = 0;  // the first two sources in sorted order
        int second = 0;
        std::vector<int> results; // a result occurring twice is listed twice
    };

    // A reaction applies at most this many times on one way.
    static constexpr uint8_t kMaxUses = 3;
    static constexpr int kNone = -1;

    // Forgets every state; records of `elements` units and `reactions` uses.
    void reset(size_t elements, size_t reactions);
    // Appends the start state; returns its number.
    size_t appendStart(const std::vector<int32_t>& units, const std::vector<uint8_t>& uses);
    // When no stored state has the uses of `parent` with one more use of
    // reaction `index`, appends that state (the reaction applied to the
    // parent's units) and returns true.
    bool appendChild(size_t parent, size_t index, const Reaction& reaction);

    // Whether `reaction` (number `index`) may be applied to state `state`.
    bool canApply(size_t state, size_t index, const Reaction& reaction) const;
    // Whether state `state` holds at least one unit of element `element`.
    bool holds(size_t state, int element) const;

    size_t size() const { return depth_.size(); }
    int depth(size_t state) const { return depth_[state]; }
    int firstKey(size_t state) const { return firstKey_[state]; }
    int32_t units(size_t state, int element) const { return units_[state * elements_ + element]; }
    uint8_t uses(size_t state, size_t reaction) const { return uses_[state * reactions_ + reaction]; }
    // Bytes held by the buffers and the index.
    size_t bytes() const;

private:
    uint64_t keyHash(size_t reaction) const;
    // The stored state with these uses and hash, or kNone.
    bool contains(const uint8_t* uses, uint64_t hash) const;
    void index(size_t state);
    void grow();

    size_t elements_ = 0;
    size_t reactions_ = 0;
    std::vector<int32_t> units_;
    std::vector<uint8_t> uses_;
    std::vector<int> depth_;
    std::vector<int> firstKey_;
    std::vector<uint64_t> hash_;
    std::vector<uint64_t> keyHashes_;
    // Open addressing over state number + 1 (0 is a free slot).
    std::vector<uint32_t> slots_;
    std::vector<uint8_t> scratch_;
};
