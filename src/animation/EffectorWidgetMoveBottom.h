#pragma once

#include "animation/EffectorWidgetMove.h"

// Slides the widget up into its place from just below the bottom edge of the
// visible window ("move_up"): setTarget puts the start's y on the window's
// bottom edge. A default target given by bind gets no start computed.
class EffectorWidgetMoveBottom : public EffectorWidgetMove {
public:
    EffectorWidgetMoveBottom();

    void setTarget(Widget* widget) override;
};
