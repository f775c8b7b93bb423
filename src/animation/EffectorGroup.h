#pragma once

#include "animation/Effector.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

// Runs its effectors side by side and finds them by name. A child that
// finishes leaves in the update in which it finished (deleted when owned).
// Children appended during an update (by a child or its delegate) are updated
// in the same pass. The group's own delay, duration and delegate play no part.
class EffectorGroup : public Effector {
public:
    EffectorGroup();
    // Deletes the owned children it still holds.
    ~EffectorGroup() override;

    void update(JTime dt) override;
    // Draws every child in list order.
    void draw() override;
    // True when every child is finished, and for an empty group.
    bool isFinished() const override;
    // Every child's.
    void addMotions(WidgetMotions& motions, bool replayed) const override;

    // Appends a child (never null) without a name.
    void add(Effector* effector, bool owned);
    // Appends a child and, for a non-empty name, indexes it under the name.
    void addNamed(const std::string& name, Effector* effector, bool owned);
    // Removes (and deletes when owned) every child indexed under the name.
    // During the group's own update, removal and clearing take the children
    // out at once and delete them when that update returns.
    void remove(const std::string& name);
    // The earliest-added child under the name that the group still holds.
    Effector* find(const std::string& name) const;
    // Removes every child, deleting the owned ones.
    void clear();
    bool isEmpty() const { return size() == 0; }
    size_t size() const { return entries_.size() - removedCount_; }

private:
    struct Entry {
        Effector* effector;
        bool owned;
        // Left the group; deleted (when owned) and unlinked by the next sweep.
        bool removed;
    };
    bool holds(const Effector* effector) const;
    // Erases the first index entry (in name order) that names the effector.
    void unindexOne(const Effector* effector);
    void markRemoved(Entry& entry);
    // Deletes the owned removed children and unlinks every removed entry;
    // deferred while the group updates, so nothing is deleted under a caller.
    void sweep();

    std::vector<Entry> entries_;
    std::multimap<std::string, Effector*> index_;
    size_t removedCount_ = 0;
    bool updating_ = false;
};
