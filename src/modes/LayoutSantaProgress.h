#pragma once

#include "ui/Layout.h"

// An event progress screen: ten objectives, each done once all its present
// elements are ready, switch their "_01" picture for their "_02" one.
class LayoutSantaProgress : public Layout {
public:
    LayoutSantaProgress();
    ~LayoutSantaProgress() override;

    void willAppear() override;
    void didDisappear() override;
};
