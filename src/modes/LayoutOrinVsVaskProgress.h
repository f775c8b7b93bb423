#pragma once

#include "animation/EffectorGroup.h"
#include "ui/Layout.h"

// An event progress screen: a gauge arrow turned from −22.5° (no progress)
// to +22.5° (done), rocking while the package is under way.
class LayoutOrinVsVaskProgress : public Layout {
public:
    LayoutOrinVsVaskProgress();
    ~LayoutOrinVsVaskProgress() override;

    void willAppear() override;
    void didDisappear() override;
    void update(JTime elapsed) override;

    const EffectorGroup& getWobbles() const { return wobbles_; }

private:
    EffectorGroup wobbles_;
};
