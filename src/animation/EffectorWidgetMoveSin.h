#pragma once

#include "animation/EffectorWidget.h"
#include "types/ofPoint.h"

class Widget;

// Wobbles the target about the position it had at the first update
// ("EfxMoveSin"): centre + amplitude · sin(π · speed · t) on each axis. With a
// phase limit above 0 on an axis it snaps back to the centre and finishes
// once that axis passes the limit (in half-cycles); its delegate is never
// told. Without a target its time runs on and nothing changes.
class EffectorWidgetMoveSin : public EffectorWidget {
public:
    EffectorWidgetMoveSin();
    EffectorWidgetMoveSin(Widget* target, const ofPoint& speed, const ofPoint& amplitude, const ofPoint& phaseLimit);

    void update(JTime dt) override;
    // EffectorWidget::load, then "speed_x", "speed_y", "amp_x" and "amp_y";
    // the phase limit becomes 0 (endless).
    bool load(const TiXmlElement* element) override;
    // The wobble's both ends on each axis that moves.
    void addMotions(WidgetMotions& motions, bool replayed) const override;

private:
    ofPoint speed_{0.0f, 0.0f, 0.0f};
    ofPoint amplitude_{0.0f, 0.0f, 0.0f};
    // A negative z means not taken yet.
    ofPoint centre_{-1.0f, -1.0f, -1.0f};
    ofPoint phaseLimit_{0.0f, 0.0f, 0.0f};
};
