#pragma once

#include "animation/Action.h"

#include <memory>
#include <string>

// Runs one child again and again ("ActionRepeat"): "repeat" cycles, or without
// end when that is below 1, and only while "repeat_if" holds after each cycle.
// Its own delay holds the child back. The next cycle starts in the update
// after one ends, the child waiting out its own delay again. A repeat with a
// positive duration ignores the count and ends only when repeat_if turns false.
class ActionRepeat : public Action {
public:
    // No child, one cycle.
    ActionRepeat();
    ~ActionRepeat() override;

    // Own time; then, once the own delay has passed and while unfinished, the
    // child; a child that finishes completes a cycle.
    void update(JTime dt) override;
    // Sets the finished flag once isFinished holds.
    void apply(float value) override;
    bool isFinished() const override;
    // The child's, all of it: each cycle plays it from its start.
    void addMotions(WidgetMotions& motions, bool replayed) const override;
    // Own reset; the child is reset and the cycle count cleared (when there is
    // a child); repeat_if may stop it again.
    void reset() override;
    // EffectorWidget::load, "repeat_if", "repeat" (default −1: without end);
    // the first child element that makes an effector is the child. Always true.
    bool load(const TiXmlElement* element) override;
    // Nothing when finished; otherwise the child jumps to its end and, with a
    // positive count, the cycles are complete.
    void finish() override;
    // Own target, then the child's.
    void setTarget(Widget* widget) override;
    // As ActionGroup::bind, with the one child.
    Widget* bind(Widget* owner, Widget* defaultTarget) override;

    // Takes the child (deleting the previous one) and the cycle count.
    void setChild(EffectorWidget* child, int count);
    EffectorWidget* getChild() const { return child_.get(); }
    int getRepeat() const { return repeat_; }
    int getCycles() const { return cycles_; }
    const std::string& getRepeatIf() const { return repeatIf_; }

private:
    std::unique_ptr<EffectorWidget> child_;
    int repeat_ = 1;
    int cycles_ = 0;
    std::string repeatIf_;
    // repeat_if evaluated false.
    bool stopped_ = false;
};
