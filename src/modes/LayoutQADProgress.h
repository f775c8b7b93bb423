#pragma once

#include "animation/EffectorGroup.h"
#include "ui/Layout.h"

// An event progress screen: two figures ("angel", "demon") raised above a
// start point by the counts of their labels, each wobbling while shown. A
// count label whose property "elements" names its side's elements shows how
// many of them the current package has made, written as it appears.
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
