#pragma once

#include "ui/Widget.h"

// The inner widget that holds a scroll view's rows ("content"); a class of its
// own only.
class ContentWidgetLocal : public Widget {
public:
    ContentWidgetLocal();
};
