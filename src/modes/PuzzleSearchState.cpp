/*
 * Keeps the states of a search in flat buffers and finds repeated ones through a hash table. A
 * search begins with reset and appendStart; the caller then asks canApply before appendChild,
 * which does not check the units or the use limit itself. appendChild builds the child's uses in
 * scratch_, looks them up with contains, and appends a record if they are new.
 */
#include "modes/PuzzleSearchState.h"

#include <cstring>

namespace puzzle_search_detail {

// Spreads the small numbers 1, 2, 3 and so on over 64 bits, so that sums of key hashes rarely meet
// and the low bits, which choose the slot, vary.
uint64_t mix(uint64_t x)
{
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

} // namespace puzzle_search_detail

void PuzzleSearchState::reset(size_t elements, size_t reactions)
{
    elements_ = elements;
    reactions_ = reactions;
    units_.clear();
    uses_.clear();
    depth_.clear();
    firstKey_.clear();
    hash_.clear();
    keyHashes_.resize(reactions);
    for (size_t i = 0; i < reactions; ++i)
        keyHashes_[i] = puzzle_search_detail::mix(i + 1);
    // The table size must stay a power of two, because slots are picked with size - 1 as a bit
    // mask; grow keeps this by doubling.
    slots_.assign(1024, 0);
    scratch_.resize(reactions);
}

uint64_t PuzzleSearchState::keyHash(size_t reaction) const
{
    return keyHashes_[reaction];
}

size_t PuzzleSearchState::appendStart(const std::vector<int32_t>& units, const std::vector<uint8_t>& uses)
{
    uint64_t hash = 0;
    // The hash is a sum over the uses, so one more use of a reaction adds its key hash once, and
    // appendChild need not rehash the whole record.
    for (size_t i = 0; i < reactions_; ++i)
        hash += keyHash(i) * uses[i];
    units_.insert(units_.end(), units.begin(), units.begin() + elements_);
    uses_.insert(uses_.end(), uses.begin(), uses.begin() + reactions_);
    depth_.push_back(0);
    firstKey_.push_back(kNone);
    hash_.push_back(hash);
    index(size() - 1);
    return size() - 1;
}

bool PuzzleSearchState::canApply(size_t state, size_t index, const Reaction& reaction) const
{
    if (uses(state, index) >= kMaxUses)
        return false;
    if (reaction.first != reaction.second)
        return units(state, reaction.first) > 0 && units(state, reaction.second) > 0;
    // Both sources are the same element here, so two units are needed.
    return units(state, reaction.first) > 1;
}

bool PuzzleSearchState::holds(size_t state, int element) const
{
    return element >= 0 && units(state, element) > 0;
}

bool PuzzleSearchState::contains(const uint8_t* uses, uint64_t hash) const
{
    const size_t mask = slots_.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        uint32_t entry = slots_[slot];
        if (entry == 0)
            return false;
        size_t state = entry - 1;
        if (hash_[state] == hash &&
            (reactions_ == 0 || std::memcmp(&uses_[state * reactions_], uses, reactions_) == 0))
            return true;
    }
}

void PuzzleSearchState::index(size_t state)
{
    // The new state is already counted in size(). At 1024 slots the 512th state gives 513 * 2 =
    // 1026 and doubles the table, so free slots remain and the probe loops end.
    if ((size() + 1) * 2 > slots_.size())
        grow();
    const size_t mask = slots_.size() - 1;
    size_t slot = hash_[state] & mask;
    while (slots_[slot] != 0)
        slot = (slot + 1) & mask;
    slots_[slot] = static_cast<uint32_t>(state + 1);
}

void PuzzleSearchState::grow()
{
    slots_.assign(slots_.size() * 2, 0);
    const size_t mask = slots_.size() - 1;
    // The newest state is left out, as index() enters it right after growing.
    for (size_t state = 0; state + 1 < size(); ++state) {
        size_t slot = hash_[state] & mask;
        while (slots_[slot] != 0)
            slot = (slot + 1) & mask;
        slots_[slot] = static_cast<uint32_t>(state + 1);
    }
}

bool PuzzleSearchState::appendChild(size_t parent, size_t index, const Reaction& reaction)
{
    const uint64_t hash = hash_[parent] + keyHash(index);
    if (reactions_ != 0)
        std::memcpy(scratch_.data(), &uses_[parent * reactions_], reactions_);
    ++scratch_[index];
    if (contains(scratch_.data(), hash))
        return false;

    const size_t child = size();
    // Growing may move the buffer, so pointers into units_ are taken afterwards.
    units_.resize(units_.size() + elements_);
    int32_t* units = &units_[child * elements_];
    std::memcpy(units, &units_[parent * elements_], elements_ * sizeof(int32_t));
    if (reaction.first != reaction.second) {
        --units[reaction.first];
        --units[reaction.second];
    } else {
        units[reaction.first] -= 2;
    }
    for (int result : reaction.results)
        ++units[result];
    uses_.insert(uses_.end(), scratch_.begin(), scratch_.end());
    depth_.push_back(depth_[parent] + 1);
    firstKey_.push_back(firstKey_[parent] != kNone ? firstKey_[parent] : static_cast<int>(index));
    hash_.push_back(hash);
    this->index(child);
    return true;
}

size_t PuzzleSearchState::bytes() const
{
    return units_.capacity() * sizeof(int32_t) + uses_.capacity() + depth_.capacity() * sizeof(int) +
           firstKey_.capacity() * sizeof(int) + hash_.capacity() * sizeof(uint64_t) +
           slots_.capacity() * sizeof(uint32_t);
}
