#pragma once

#include "ui/Layout.h"

#include <vector>

// An event progress screen: one position marker of a row ("pos_00", ...)
// shows how far the package has come; a finished package shows one of three
// endings chosen by the last remembered element.
class LayoutSurvivorProgress : public Layout {
public:
    LayoutSurvivorProgress();
    ~LayoutSurvivorProgress() override;

    void willAppear() override;
    void didDisappear() override;

    const std::vector<Widget*>& getMarkers() const { return markers_; }

private:
    std::vector<Widget*> markers_;
};
