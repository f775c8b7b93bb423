#pragma once

#include "animation/Effector.h"
#include "animation/Spline2D.h"
#include "core/WeakRef.h"
#include "types/ofRectangle.h"

class Widget;

// Flies the two element images of a reaction into a rectangle: each along a
// spline from the centre of its frame through its own random point of the
// rectangle to the rectangle's centre. Either widget may be null; a widget
// destroyed meanwhile is left alone. Paths are fixed at construction.
class ElementsReactionEffector : public Effector {
public:
    // The rectangle is in the widgets' parent coordinates; the random points
    // are drawn from the kit's generator, first widget first.
    ElementsReactionEffector(JTime delay, JTime duration, Widget* first, Widget* second, const ofRectangle& target);
    ~ElementsReactionEffector() override;

    // The own content of the first and then the second widget.
    void draw() override;
    void apply(float value) override;

private:
    WeakRef<Widget> first_;
    WeakRef<Widget> second_;
    Spline2D firstPath_;
    Spline2D secondPath_;
};
