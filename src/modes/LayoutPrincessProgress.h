#pragma once

#include "ui/Layout.h"

#include <utility>
#include <vector>

// An event progress screen: a row of cross pairs ("cross_NN_1" /
// "cross_NN_2") switched over from the left as the package progresses.
class LayoutPrincessProgress : public Layout {
public:
    LayoutPrincessProgress();
    ~LayoutPrincessProgress() override;

    void willAppear() override;
    void didDisappear() override;

    const std::vector<std::pair<Widget*, Widget*>>& getCrosses() const { return crosses_; }

private:
    std::vector<std::pair<Widget*, Widget*>> crosses_;
};
