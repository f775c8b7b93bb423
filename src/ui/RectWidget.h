#pragma once

#include "ui/Widget.h"

// A widget that fills its bounds with its colour (tinted by its ancestors').
class RectWidget : public Widget {
public:
    using Widget::Widget;

    void draw() override;
};
