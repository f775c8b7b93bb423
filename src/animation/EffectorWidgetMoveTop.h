#pragma once

#include "animation/EffectorWidgetMove.h"

// Slides the widget down into its place from just above the top edge of the
// visible window: setTarget puts the start at the window's top edge minus the
// widget's height. A default target given by bind gets no start computed.
class EffectorWidgetMoveTop : public EffectorWidgetMove {
public:
    EffectorWidgetMoveTop();

    void setTarget(Widget* widget) override;
};
