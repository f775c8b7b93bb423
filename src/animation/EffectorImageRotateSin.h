#pragma once

#include "animation/Effector.h"
#include "core/Angle.h"
#include "core/WeakRef.h"
#include "types/ofPoint.h"

class Widget;

// Rocks the target's rotation about the rotation it had when first seen
// visible: base + amplitude · sin(speed · π · t) degrees, t the local time in
// seconds. While the target is hidden nothing changes and the time runs on.
// A pivot with a negative x or y leaves the widget's pivot alone. Never
// finishes; a target destroyed meanwhile is left alone.
class EffectorImageRotateSin : public Effector {
public:
    EffectorImageRotateSin(Widget* target, const ofPoint& pivot, float speed, float amplitude);

    void update(JTime dt) override;

    Widget* getTarget() const { return target_.get(); }

private:
    WeakRef<Widget> target_;
    ofPoint pivot_;
    float speed_;
    float amplitude_;
    bool baseTaken_ = false;
    Angle base_;
};
