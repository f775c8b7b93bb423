/*
 * Runs its effectors side by side, giving each the same frame time, and drops each one as it
 * finishes. Its own delay and duration play no part in the update. Removal has two steps: an entry
 * is marked first, and sweep deletes and compacts once no update is running, so children may add,
 * remove or clear during their own update. The name index is a second way to the same entries and
 * must lose an effector when its entry goes.
 */
#include "animation/EffectorGroup.h"

EffectorGroup::EffectorGroup() = default;

EffectorGroup::~EffectorGroup()
{
    clear();
}

void EffectorGroup::update(JTime dt)
{
    // Entries appended during the pass land at the end and are reached by the
    // same loop; finished ones are swept out afterwards.
    bool nested = updating_;
    // A child may update this group again. Only the outermost pass sweeps, so the indexes of the
    // outer loop stay valid.
    updating_ = true;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].removed)
            continue;
        Effector* effector = entries_[i].effector;
        // Entries are reached by index after this call, since an append may have moved the vector.
        effector->update(dt);
        // A child removed during its own update is already counted, and marking it again would
        // make removedCount_ too high.
        if (entries_[i].removed || !effector->isFinished())
            continue;
        if (!index_.empty())
            unindexOne(effector);
        markRemoved(entries_[i]);
    }
    updating_ = nested;
    if (!updating_)
        sweep();
}

void EffectorGroup::draw()
{
    for (size_t i = 0; i < entries_.size(); ++i)
        if (!entries_[i].removed)
            entries_[i].effector->draw();
}

void EffectorGroup::addMotions(WidgetMotions& motions, bool replayed) const
{
    for (const Entry& entry : entries_)
        if (!entry.removed)
            entry.effector->addMotions(motions, replayed);
}

bool EffectorGroup::isFinished() const
{
    for (const Entry& entry : entries_)
        if (!entry.removed && !entry.effector->isFinished())
            return false;
    return true;
}

void EffectorGroup::add(Effector* effector, bool owned)
{
    if (effector != nullptr)
        entries_.push_back(Entry{effector, owned, false});
}

void EffectorGroup::addNamed(const std::string& name, Effector* effector, bool owned)
{
    if (effector == nullptr)
        return;
    if (!name.empty())
        index_.emplace(name, effector);
    add(effector, owned);
}

void EffectorGroup::remove(const std::string& name)
{
    auto range = index_.equal_range(name);
    // Each index entry under the name marks one live entry, so an effector added twice under that
    // name loses both.
    for (auto it = range.first; it != range.second; ++it) {
        for (Entry& entry : entries_) {
            if (!entry.removed && entry.effector == it->second) {
                markRemoved(entry);
                break;
            }
        }
    }
    index_.erase(range.first, range.second);
    if (!updating_)
        sweep();
}

Effector* EffectorGroup::find(const std::string& name) const
{
    auto range = index_.equal_range(name);
    // Gives the first match whose entry is still live.
    for (auto it = range.first; it != range.second; ++it)
        if (holds(it->second))
            return it->second;
    return nullptr;
}

void EffectorGroup::clear()
{
    // During an update, entries appended after this call are not marked and still run in the same
    // pass.
    for (Entry& entry : entries_)
        if (!entry.removed)
            markRemoved(entry);
    index_.clear();
    if (!updating_)
        sweep();
}

bool EffectorGroup::holds(const Effector* effector) const
{
    for (const Entry& entry : entries_)
        if (!entry.removed && entry.effector == effector)
            return true;
    return false;
}

void EffectorGroup::unindexOne(const Effector* effector)
{
    // Scans everything because the index is keyed by name, and takes out one link only, matching
    // the one entry that finished.
    for (auto it = index_.begin(); it != index_.end(); ++it) {
        if (it->second == effector) {
            index_.erase(it);
            return;
        }
    }
}

void EffectorGroup::markRemoved(Entry& entry)
{
    entry.removed = true;
    ++removedCount_;
}

void EffectorGroup::sweep()
{
    if (removedCount_ == 0)
        return;
    // The destructors of deleted children must not reach this group.
    size_t kept = 0;
    // Compacts in place and keeps the order: with A, B, C and B removed, A stays at 0, B is
    // deleted when owned, C moves to 1 and the size becomes 2.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry entry = entries_[i];
        if (!entry.removed) {
            entries_[kept++] = entry;
            continue;
        }
        if (entry.owned)
            delete entry.effector;
    }
    entries_.resize(kept);
    removedCount_ = 0;
}
