#pragma once

#include "animation/Action.h"
#include "ui/Widget.h"

// An action that works on its target seen as a T (a Widget, a JImage or the
// IColor part of a widget). The typed target follows the target through
// setTarget and bind: null without a target, when the target is of another
// kind, and once the target is gone. T must be a complete type where the
// typed target is read.
template <class T>
class ActionTarget : public Action {
public:
    T* getTypedTarget() const { return dynamic_cast<T*>(getTarget()); }
};
