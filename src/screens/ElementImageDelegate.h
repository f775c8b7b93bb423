#pragma once

#include "core/Trackable.h"
#include "types/ofPoint.h"

class BaseElementImage;

// Hears the touches of element pictures: the screens and panes that let the
// player drag elements implement it. A picture holds its delegate through a
// weak link, so a delegate destroyed first is simply not told. Points are in
// the picture's own coordinates.
class ElementImageDelegate : public virtual Trackable {
public:
    ~ElementImageDelegate() override = default;
    virtual void elementTouchDown(BaseElementImage* picture, const ofPoint& point) = 0;
    virtual void elementTouchMoved(BaseElementImage* picture, const ofPoint& point) = 0;
    virtual void elementTouchUp(BaseElementImage* picture, const ofPoint& point) = 0;
    // The single touch on the picture is abandoned: a multi-touch reached it.
    virtual void elementTouchCancelled(BaseElementImage* picture) = 0;
};
