/*
 * Plays effectors in sequence by updating the one at head_ and moving on when it finishes. Entries
 * that have left stay in the vector until the update ends, so indexes hold while children add to
 * or clear the chain.
 */
#include "animation/EffectorChain.h"

#include <algorithm>

EffectorChain::EffectorChain() = default;

EffectorChain::~EffectorChain()
{
    clear();
}

void EffectorChain::update(JTime dt)
{
    updating_ = true;
    clearedUpTo_ = 0;
    JTime t = dt;
    while (head_ < entries_.size()) {
        // A copy, because a child that appends to the chain during its update can make the vector
        // reallocate.
        Entry entry = entries_[head_];
        entry.effector->update(t);
        if (clearedUpTo_ > head_ || !entry.effector->isFinished())
            break;
        ++head_;
        if (entry.owned)
            delete entry.effector;
        // Time left over from the finished child is dropped, not passed on.
        t = JTime::zero;
    }
    updating_ = false;
    // Entries before head_ were deleted in the loop. With head_ at 1 and a clear at size 3,
    // entries 1 and 2 go here, and one appended after the clear at index 3 survives.
    for (size_t i = head_; i < clearedUpTo_; ++i)
        if (entries_[i].owned)
            delete entries_[i].effector;
    size_t gone = std::max(head_, clearedUpTo_);
    if (gone > 0)
        entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(gone));
    head_ = 0;
    clearedUpTo_ = 0;
}

void EffectorChain::draw()
{
    if (head_ < entries_.size())
        entries_[head_].effector->draw();
}

void EffectorChain::addMotions(WidgetMotions& motions, bool replayed) const
{
    for (size_t i = std::max(head_, clearedUpTo_); i < entries_.size(); ++i)
        entries_[i].effector->addMotions(motions, replayed);
}

bool EffectorChain::isFinished() const
{
    for (size_t i = std::max(head_, clearedUpTo_); i < entries_.size(); ++i)
        if (!entries_[i].effector->isFinished())
            return false;
    return true;
}

void EffectorChain::add(Effector* effector, bool owned)
{
    if (effector != nullptr)
        entries_.push_back(Entry{effector, owned});
}

void EffectorChain::clear()
{
    if (updating_) {
        clearedUpTo_ = entries_.size();
        return;
    }
    std::vector<Entry> taken;
    // Emptied first, so a destructor that reaches the chain finds no entries being deleted.
    taken.swap(entries_);
    for (size_t i = head_; i < taken.size(); ++i)
        if (taken[i].owned)
            delete taken[i].effector;
    head_ = 0;
}
