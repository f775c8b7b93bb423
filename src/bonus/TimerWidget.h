#pragma once

#include "ui/Widget.h"

// A widget that shows a countdown while it runs and hides itself otherwise.
class TimerWidget : public Widget {
public:
    virtual bool isRunning() const = 0;
    virtual bool isShown() const { return isVisible(); }
    virtual void showIfRunning()
    {
        if (isRunning() && !isShown())
            setVisible(true);
    }
    virtual void hideIfShown()
    {
        if (isShown())
            setVisible(false);
    }
    virtual void updateTime() = 0;
};
