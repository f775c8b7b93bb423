// Widget: touches, multi-touches, hover and the scroll wheel, routed top-most
// child first; the child that takes a touch-down keeps the touch until it ends.
#include "ui/Widget.h"

#include "ui/WidgetServices.h"

namespace widget_input_detail {

// Points on an edge are outside: with a width of 100, x = 0 and x = 100 both miss. Bounds of zero
// size contain no point.
bool strictlyInside(const ofRectangle& bounds, const ofPoint& point)
{
    return point.x > bounds.x && point.y > bounds.y && point.x < bounds.x + bounds.width &&
           point.y < bounds.y + bounds.height;
}

Widget::TouchMap toLocal(const Transform& inverse, const Widget::TouchMap& touches)
{
    Widget::TouchMap local;
    for (const auto& [id, point] : touches)
        local.emplace(id, inverse.applyToPoint(point));
    return local;
}

// The application's last single-touch point, in design units.
bool lastPointerPosition(ofPoint& point)
{
    WidgetServices* services = WidgetServices::instance();
    return services != nullptr && services->getLastTouch(point);
}

} // namespace widget_input_detail

// Takes the point in the parent's coordinates and writes it to local in this widget's own, even on
// a miss.
bool Widget::hitTest(const ofPoint& point, ofPoint& local) const
{
    local = getLocalMatrix().inverse().applyToPoint(point);
    return widget_input_detail::strictlyInside(getBounds(), local);
}

// The old capture is dropped before the hit test, so a touch that misses cannot leave later moves
// going to a former child. The local point is handed on because it is in the coordinates the
// children expect.
bool Widget::touchDown(const ofPoint& point)
{
    capturedChild_ = nullptr;
    ofPoint local;
    if (!hitTest(point, local))
        return false;
    return offerTopMost(true, [&local](Widget* child) { return child->touchDown(local); });
}

// There is no hit test here: a drag that leaves the bounds still reaches the child that took the
// touch-down.
void Widget::touchMoved(const ofPoint& point)
{
    if (capturedChild_ == nullptr)
        return;
    ChildPass pass(*this);
    capturedChild_->touchMoved(getLocalMatrix().inverse().applyToPoint(point));
}

void Widget::touchUp(const ofPoint& point)
{
    // Cleared first, so the flag tells of this touch-up alone: true only if a child had captured
    // the touch.
    touchUpForwarded_ = false;
    if (capturedChild_ != nullptr) {
        ChildPass pass(*this);
        capturedChild_->touchUp(getLocalMatrix().inverse().applyToPoint(point));
        touchUpForwarded_ = true;
    }
    capturedChild_ = nullptr;
}

// Releases the capture as touchUp() does, but leaves touchUpForwarded_ unchanged.
void Widget::touchCancelled(const ofPoint& point)
{
    if (capturedChild_ != nullptr) {
        ChildPass pass(*this);
        capturedChild_->touchCancelled(getLocalMatrix().inverse().applyToPoint(point));
    }
    capturedChild_ = nullptr;
}

bool Widget::touchHover(const ofPoint& point)
{
    ofPoint local;
    if (!hitTest(point, local))
        return false;
    return offerTopMost(false, [&local](Widget* child) { return child->touchHover(local); });
}

bool Widget::scrollWheel(const ofPoint& delta)
{
    // The wheel acts where the pointer last was; without a pointer position
    // the wheel reaches nobody.
    ofPoint pointer;
    if (!widget_input_detail::lastPointerPosition(pointer))
        return false;
    // The pointer is in world coordinates rather than the parent's, so the full chain of matrices
    // is undone here instead of calling hitTest(). Only the delta is passed on; each child running
    // this method looks up the pointer again.
    ofPoint local = getWorldToLocalMatrix().applyToPoint(pointer);
    if (!widget_input_detail::strictlyInside(getBounds(), local))
        return false;
    return offerTopMost(false, [&delta](Widget* child) { return child->scrollWheel(delta); });
}

void Widget::resetTouches()
{
    ChildPass pass(*this);
    for (size_t i = 0; i < children_.size(); ++i) {
        if (Widget* child = children_[i])
            child->resetTouches();
    }
}

bool Widget::multiTouchDown(const TouchMap& touches)
{
    // Only the root does this, so the tree is reset once per touch-down and not again at every
    // level.
    if (parent_ == nullptr)
        resetTouches();
    capturedChild_ = nullptr;
    TouchMap local = widget_input_detail::toLocal(getLocalMatrix().inverse(), touches);
    // Every touch has to be inside; a single one outside refuses the whole set.
    for (const auto& entry : local) {
        if (!widget_input_detail::strictlyInside(getBounds(), entry.second))
            return false;
    }
    return offerTopMost(true, [&local](Widget* child) { return child->multiTouchDown(local); });
}

void Widget::multiTouchMoved(const TouchMap& touches)
{
    if (capturedChild_ == nullptr)
        return;
    ChildPass pass(*this);
    capturedChild_->multiTouchMoved(widget_input_detail::toLocal(getLocalMatrix().inverse(), touches));
}

// Mirrors touchUp(): the flag reports whether a child got the call, and the capture ends whether
// or not there was one.
void Widget::multiTouchUp(const TouchMap& touches)
{
    touchUpForwarded_ = false;
    if (capturedChild_ != nullptr) {
        ChildPass pass(*this);
        capturedChild_->multiTouchUp(widget_input_detail::toLocal(getLocalMatrix().inverse(), touches));
        touchUpForwarded_ = true;
    }
    capturedChild_ = nullptr;
}

void Widget::multiTouchCancelled(const TouchMap& touches)
{
    if (capturedChild_ != nullptr) {
        ChildPass pass(*this);
        capturedChild_->multiTouchCancelled(widget_input_detail::toLocal(getLocalMatrix().inverse(), touches));
    }
    capturedChild_ = nullptr;
}

// Taps the middle of the bounds: 100,50 for a 200 by 100 widget. tapScreen() gets that point in
// world coordinates.
void Widget::performTap()
{
    ofRectangle bounds = getBounds();
    ofPoint middle(bounds.x + bounds.width / 2.0f, bounds.y + bounds.height / 2.0f);
    // On the current screen the tap travels the whole tree as a real one
    // does, the overlay first; elsewhere it goes to the widget itself.
    WidgetServices* services = WidgetServices::instance();
    Widget* screen = services != nullptr ? services->getCurrentScreen() : nullptr;
    if (screen != nullptr && getRoot() == screen) {
        ofPoint centre = getWorldMatrix().applyToPoint(middle);
        services->tapScreen(centre);
        return;
    }
    // touchDown() and touchUp() expect the parent's coordinates, so only this widget's own matrix
    // is applied.
    ofPoint centre = getLocalMatrix().applyToPoint(middle);
    touchDown(centre);
    touchUp(centre);
}
