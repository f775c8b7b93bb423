#pragma once

#include "animation/EffectorGroup.h"
#include "ui/Layout.h"

// An event progress screen: two figures ("angel", "demon") raised above a
// start point by the counts of their labels, each wobbling while shown.
class LayoutQADProgress : public Layout {
public:
    LayoutQADProgress();
    ~LayoutQADProgress() override;

    void willAppear() override;
    void didDisappear() override;
    void update(JTime elapsed) override;

    const EffectorGroup& getWobbles() const { return wobbles_; }

private:
    EffectorGroup wobbles_;
};
