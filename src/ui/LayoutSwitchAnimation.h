#pragma once

#include "animation/Effector.h"
#include "core/WeakRef.h"

class Widget;

// A screen transition: an effector that fades the screen being left and the
// screen being entered by their alpha while the switcher waits. Both screens
// are weak links: a screen destroyed meanwhile is skipped, as a missing one.
class LayoutSwitchAnimation : public Effector {
public:
    // Stores the two screens (either may be null); called once, before the
    // first update.
    void setLayouts(Widget* oldLayout, Widget* newLayout);
    Widget* getOldLayout() const { return oldLayout_.get(); }
    Widget* getNewLayout() const { return newLayout_.get(); }
    // Leaves both screens fully opaque.
    void makeOpaque();

protected:
    // The value clamped to [0, 1].
    static float clampUnit(float value);
    // Sets the alpha of a screen that is still there.
    static void setScreenAlpha(const WeakRef<Widget>& screen, float alpha);
    const WeakRef<Widget>& oldRef() const { return oldLayout_; }
    const WeakRef<Widget>& newRef() const { return newLayout_; }

private:
    WeakRef<Widget> oldLayout_;
    WeakRef<Widget> newLayout_;
};
