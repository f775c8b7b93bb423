#pragma once

#include "animation/Action.h"

#include <cstddef>
#include <memory>
#include <vector>

// Runs its children side by side ("ActionGroup"). Unlike EffectorGroup it keeps
// a finished child, so resetting the group plays every child again. The group
// owns its children; any EffectorWidget may be one. Its own delay and duration
// hold nothing back, and it never sets its own finished flag (so its hook and
// delegate never run): users poll isFinished. It draws nothing.
class ActionGroup : public Action {
public:
    ActionGroup();
    ~ActionGroup() override;

    // The group's own time, then updateChildren.
    void update(JTime dt) override;
    // Every child finished; true without children.
    bool isFinished() const override;
    // Every child's (a finished one adds nothing unless replayed).
    void addMotions(WidgetMotions& motions, bool replayed) const override;
    // Own reset, then every child.
    void reset() override;
    // EffectorWidget::load; then the children are replaced by the effectors
    // that the child elements make (createEffectorFromXml), in document order.
    // Always true.
    bool load(const TiXmlElement* element) override;
    // Nothing when finished; otherwise every child jumps to its end.
    void finish() override;
    // Own target, then every child's.
    void setTarget(Widget* widget) override;
    // The base binding on the group itself (a path sets the target of every
    // child); then every child binds from the same owner with the group's
    // target as its default. Returns the group's target.
    Widget* bind(Widget* owner, Widget* defaultTarget) override;

    // Deletes the children and takes the given ones (null entries are
    // skipped), which the group then owns; the list must not hold any of the
    // current children.
    virtual void setChildren(const std::vector<EffectorWidget*>& children);
    // Every child, finished ones included, with dt.
    virtual void updateChildren(JTime dt);

    size_t getChildCount() const { return children_.size(); }
    EffectorWidget* getChild(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }

private:
    std::vector<std::unique_ptr<EffectorWidget>> children_;
};
