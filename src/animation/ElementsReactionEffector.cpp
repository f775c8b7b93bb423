/*
 * Moves two widgets along separate three-point splines and draws them, until the duration has
 * passed. The constructor computes both paths, apply samples them at the same value, and draw
 * paints whichever widgets still exist.
 */
#include "animation/ElementsReactionEffector.h"

#include "math/ofMath.h"
#include "ui/Widget.h"

namespace {

// Centre of the widget's frame, a random point of the rectangle, its centre.
void reactionPathFor(Widget* widget, const ofRectangle& target, Spline2D& path)
{
    // A null widget still gets a path, from the origin, and uses up its two random numbers.
    ofRectangle frame = widget != nullptr ? widget->getFrame() : ofRectangle(0.0f, 0.0f, 0.0f, 0.0f);
    path.addPoint(ofPoint(frame.x + frame.width * 0.5f, frame.y + frame.height * 0.5f, 0.0f));
    // Separate statements fix the order of the draws: x, then y.
    float r1 = ofRandom(0.0f, target.width);
    float r2 = ofRandom(0.0f, target.height);
    path.addPoint(ofPoint(target.x + r1, target.y + r2, 0.0f));
    path.addPoint(ofPoint(target.x + target.width * 0.5f, target.y + target.height * 0.5f, 0.0f));
}

} // namespace

ElementsReactionEffector::ElementsReactionEffector(JTime delay, JTime duration, Widget* first, Widget* second,
                                                   const ofRectangle& target)
    : Effector(delay, duration), first_(first), second_(second)
{
    reactionPathFor(first, target, firstPath_);
    reactionPathFor(second, target, secondPath_);
}

ElementsReactionEffector::~ElementsReactionEffector() = default;

void ElementsReactionEffector::draw()
{
    if (Widget* first = first_.get())
        first->draw();
    if (Widget* second = second_.get())
        second->draw();
}

void ElementsReactionEffector::apply(float value)
{
    if (Widget* first = first_.get())
        first->setPosition(firstPath_.sampleAt(value));
    if (Widget* second = second_.get())
        second->setPosition(secondPath_.sampleAt(value));
    // Tested outside the widget checks, so the effector ends even when both are gone.
    if (getLocalTime() >= getDuration())
        setFinished(true);
}
