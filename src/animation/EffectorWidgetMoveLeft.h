#pragma once

#include "animation/EffectorWidgetMove.h"

// Slides the widget into its place from just beyond the left edge of the
// visible window ("move_left"): setTarget puts the start at the window's left
// edge minus the widget's width. A default target given by bind gets no start
// computed.
class EffectorWidgetMoveLeft : public EffectorWidgetMove {
public:
    EffectorWidgetMoveLeft();

    void setTarget(Widget* widget) override;
};
