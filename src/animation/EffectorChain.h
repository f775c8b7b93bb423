#pragma once

#include "animation/Effector.h"

#include <cstddef>
#include <vector>

// Runs its effectors one after another. A child that finishes leaves at once
// (deleted when owned) and the next one gets an update with zero time in the
// same frame. The chain's own delay, duration and delegate play no part.
class EffectorChain : public Effector {
public:
    EffectorChain();
    // Deletes the owned children it still holds.
    ~EffectorChain() override;

    void update(JTime dt) override;
    // Draws the first child only.
    void draw() override;
    // True when every child is finished, and for an empty chain.
    bool isFinished() const override;
    // The children still held.
    void addMotions(WidgetMotions& motions, bool replayed) const override;

    // Appends a child (never null).
    void add(Effector* effector, bool owned);
    // Removes every child from the front, deleting the owned ones. Asked for
    // during the chain's own update, it takes effect when that update returns.
    void clear();
    bool isEmpty() const { return size() == 0; }
    size_t size() const { return entries_.size() - (head_ > clearedUpTo_ ? head_ : clearedUpTo_); }

private:
    struct Entry {
        Effector* effector;
        bool owned;
    };
    // Entries before head_ have left; they are dropped at the end of an update.
    std::vector<Entry> entries_;
    size_t head_ = 0;
    bool updating_ = false;
    // A clear asked for during an update (by a child or a delegate) removes the
    // entries below this index once the update is done.
    size_t clearedUpTo_ = 0;
};
