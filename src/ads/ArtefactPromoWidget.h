#pragma once

#include "ui/Widget.h"

// STAND-IN for the artifact promotion widget until the promotions land: the
// widget the artifacts menu puts on its promotion slot; a click only logs.
class ArtefactPromoWidget : public Widget {
public:
    ArtefactPromoWidget();

    // Opens the bound promotion; here one log line.
    void click();
    int getClickCount() const { return clicks_; }

private:
    int clicks_ = 0;
};
