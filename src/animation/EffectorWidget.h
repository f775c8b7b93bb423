#pragma once

#include "animation/Effector.h"
#include "core/WeakRef.h"

#include <string>

class Widget;

// The base of the effectors that change one widget. The target is a weak link:
// a target destroyed while the effector runs reads as no target, so the
// effector changes nothing and its time runs on. XML names the target by a
// "path" relative to an owner widget, resolved by `bind`.
class EffectorWidget : public Effector {
public:
    EffectorWidget();
    ~EffectorWidget() override;

    // `Effector::load`, then "path".
    bool load(const TiXmlElement* element) override;

    // Stores the target; subclasses take their starting values from it.
    virtual void setTarget(Widget* widget);
    // Swaps the start and end values; nothing here.
    virtual void reverse();
    // With an owner and a path: setTarget with what the path finds from the
    // owner (even none). Then, when no target is set, stores `defaultTarget`
    // directly (without setTarget). Returns the target.
    virtual Widget* bind(Widget* owner, Widget* defaultTarget);

    Widget* getTarget() const { return target_.get(); }
    const std::string& getPath() const { return path_; }
    void setPath(const std::string& path) { path_ = path; }

protected:
    // Stores the target without the virtual setTarget.
    void storeTarget(Widget* widget);
    // The target whose motion counts for addMotions: none without a target
    // or once finished, unless replayed.
    Widget* motionTarget(bool replayed) const;

private:
    WeakRef<Widget> target_;
    std::string path_;
};
