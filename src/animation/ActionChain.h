#pragma once

#include "animation/ActionGroup.h"

#include <cstddef>

// Runs its children one after another ("ActionChain"). A child that finishes
// stays in the chain, and the next one gets its first update in the next
// frame, so a chain of n children takes at least n updates. Resetting the
// chain plays it again from its first child.
class ActionChain : public ActionGroup {
public:
    ActionChain();
    ~ActionChain() override;

    // Every child has run (true without children).
    bool isFinished() const override;
    // The group's reset; back to the first child.
    void reset() override;
    // The group's load; back to the first child.
    bool load(const TiXmlElement* element) override;
    // The group's finish, then the chain counts as done.
    void finish() override;
    // The group's replacement; back to the first child.
    void setChildren(const std::vector<EffectorWidget*>& children) override;
    // Only the running child; the chain moves on once it reports finished.
    void updateChildren(JTime dt) override;

    size_t getIndex() const { return index_; }

private:
    size_t index_ = 0;
};
