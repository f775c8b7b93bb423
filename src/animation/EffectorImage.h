#pragma once

#include "animation/Effector.h"
#include "core/WeakRef.h"

class Widget;

// The base of the endless code-made effects on one widget. They never finish:
// they run until their group removes them. A target destroyed meanwhile is
// left alone.
class EffectorImage : public Effector {
public:
    ~EffectorImage() override;

    void update(JTime dt) override = 0;

    Widget* getTarget() const { return target_.get(); }

protected:
    explicit EffectorImage(Widget* target);

private:
    WeakRef<Widget> target_;
};
