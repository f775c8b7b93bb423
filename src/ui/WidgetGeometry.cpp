// Widget: frame, transform, point conversion, sizing and the anchor layout.
#include "ui/Widget.h"

#include "core/XmlUtils.h"

#include <cmath>

// Keeps frame_ and transform_ in step. A move neither marks the layout dirty nor tells the parent,
// so layout loops can call this for every child without starting another layout.
void Widget::setPosition(float x, float y)
{
    frame_.x = x;
    frame_.y = y;
    transform_.setPosition(ofPoint(x, y, 0.0f));
}

void Widget::setPosition(const ofPoint& point)
{
    frame_.x = point.x;
    frame_.y = point.y;
    // The z of the point goes to the transform only; getPosition() returns z as 0.
    transform_.setPosition(point);
}

ofPoint Widget::getPosition() const
{
    return ofPoint(frame_.x, frame_.y, 0.0f);
}

// Besides storing the frame, this resets the bounds to start at 0,0 in local coordinates and moves
// an automatic pivot to the new centre: a 200 by 100 frame gets the pivot 100,50. An equal frame
// returns early and has no effect.
void Widget::setFrame(const ofRectangle& frame)
{
    if (frame == frame_)
        return;
    bool resized = frame.width != frame_.width || frame.height != frame_.height;
    frame_ = frame;
    bounds_ = ofRectangle(0.0f, 0.0f, frame.width, frame.height);
    transform_.setPosition(ofPoint(frame.x, frame.y, 0.0f));
    if (transform_.isPivotAutomatic())
        transform_.setPivot(ofPoint(frame.width / 2.0f, frame.height / 2.0f, WidgetTransform::kAutomaticPivot));
    // Only a change of size matters to the layout; a pure move stops here.
    if (resized) {
        layoutDirty_ = true;
        if (parent_ != nullptr)
            parent_->childResized();
    }
}

// Reads only the width and height of its argument; the position stays. Unlike setFrame(), it does
// not notify the parent.
void Widget::setSize(const ofRectangle& size)
{
    if (size.width != frame_.width || size.height != frame_.height)
        layoutDirty_ = true;
    bounds_ = ofRectangle(0.0f, 0.0f, size.width, size.height);
    frame_.width = size.width;
    frame_.height = size.height;
}

void Widget::setScale(float scale)
{
    transform_.setScale(ofPoint(scale, scale, 0.0f));
}

void Widget::setScale(const ofPoint& scale)
{
    transform_.setScale(scale);
}

// The z value doubles as a marker. With kAutomaticPivot, the given x and y are ignored in favour
// of the centre, and setFrame() keeps the pivot centred from then on. Any other z fixes the pivot
// where the caller puts it.
void Widget::setPivot(const ofPoint& pivot)
{
    if (pivot.z == WidgetTransform::kAutomaticPivot)
        transform_.setPivot(ofPoint(frame_.width / 2.0f, frame_.height / 2.0f, WidgetTransform::kAutomaticPivot));
    else
        transform_.setPivot(pivot);
}

// Starts with the widget's own matrix and appends each ancestor's going outwards; the order
// matters because these transforms do not commute. The root's own matrix is included.
Transform Widget::getWorldMatrix() const
{
    Transform matrix = getLocalMatrix();
    for (const Widget* ancestor = parent_; ancestor != nullptr; ancestor = ancestor->parent_)
        matrix = Transform::concat(matrix, ancestor->getLocalMatrix());
    return matrix;
}

// A widget counts as its own ancestor, so the result can be a or b itself. Null results when
// either is null or the two share no root.
Widget* Widget::commonAncestor(const Widget* a, const Widget* b)
{
    for (const Widget* x = a; x != nullptr; x = x->parent_) {
        for (const Widget* y = b; y != nullptr; y = y->parent_) {
            if (x == y)
                return const_cast<Widget*>(x);
        }
    }
    return nullptr;
}

namespace widget_geometry_detail {

// The point moved from the coordinates of `from` to those of `to` by frame
// origins: up from `from` to the common ancestor, then down to `to`. A null
// widget stands for the root's coordinates.
ofPoint shiftByFrames(const Widget* from, const Widget* to, const ofPoint& point)
{
    // For siblings at 10,20 and 30,5 the common ancestor is their parent, whose frame is left out:
    // the point 1,1 goes up to 11,21 and down to -19,16. With a null widget there is no common
    // ancestor, so the other's chain is walked through the root. Only frame origins count, not
    // scale or rotation.
    const Widget* common = Widget::commonAncestor(from, to);
    ofPoint result = point;
    for (const Widget* w = from; w != nullptr && w != common; w = w->getParent()) {
        ofRectangle frame = w->getFrame();
        result.x += frame.x;
        result.y += frame.y;
    }
    for (const Widget* w = to; w != nullptr && w != common; w = w->getParent()) {
        ofRectangle frame = w->getFrame();
        result.x -= frame.x;
        result.y -= frame.y;
    }
    return result;
}

} // namespace widget_geometry_detail

ofPoint Widget::convertPointTo(const Widget* other, const ofPoint& point) const
{
    return widget_geometry_detail::shiftByFrames(this, other, point);
}

// The reverse of convertPointTo(): the same shift with the two ends swapped.
ofPoint Widget::convertPointFrom(const Widget* other, const ofPoint& point) const
{
    return widget_geometry_detail::shiftByFrames(other, this, point);
}

// Children at 0,0 sized 40 by 20 and at 50,10 sized 30 by 30 give 80 by 40. The extents start at
// zero, so parts left of or above the origin add nothing. A widget without children keeps its
// size, but one whose children are all skipped shrinks to zero.
bool Widget::fitToChildren(bool visibleOnly)
{
    if (children_.empty())
        return false;
    float right = 0.0f;
    float bottom = 0.0f;
    for (const Widget* child : children_) {
        if (child == nullptr || (visibleOnly && !child->isVisible()))
            continue;
        ofRectangle frame = child->getFrame();
        right = std::max(right, frame.x + frame.width);
        bottom = std::max(bottom, frame.y + frame.height);
    }
    // Compared before setFrame() overwrites the old size.
    bool changed = right != frame_.width || bottom != frame_.height;
    setFrame(ofRectangle(frame_.x, frame_.y, right, bottom));
    return changed;
}

// Stops at the first widget whose size stays the same, as its ancestors then have nothing new to
// fit.
void Widget::fitToChildrenUpwards()
{
    Widget* widget = this;
    while (widget != nullptr && widget->fitToChildren(false))
        widget = widget->parent_;
}

// The first pass sums the sizes of the centred children along the flow, because the start of the
// centred group must be known before any is placed. The second pass places them one by one. With a
// width of 300 and centred children 50 and 70 wide, the group starts at 90 and the second child
// sits at 140.
void Widget::arrangeChildren()
{
    ChildPass pass(*this);
    // Hidden children and those without an anchor are not moved and take up no room in the flow.
    auto takesPart = [](const Widget* child) {
        return child != nullptr && (alignHorizontal(child->anchor_) != 0 || alignVertical(child->anchor_) != 0) &&
               child->isVisible();
    };

    float centreWidth = 0.0f;
    float centreHeight = 0.0f;
    for (const Widget* child : children_) {
        if (!takesPart(child))
            continue;
        ofRectangle frame = child->getFrame();
        if (horizontalFlow_ && alignHorizontal(child->anchor_) == kAlignCentreH)
            centreWidth += frame.width;
        if (!horizontalFlow_ && alignVertical(child->anchor_) == kAlignCentreV)
            centreHeight += frame.height;
    }

    ofRectangle bounds = getBounds();
    float w = bounds.width;
    float h = bounds.height;
    float centreX = (w - centreWidth) / 2.0f;
    float centreY = (h - centreHeight) / 2.0f;
    float westX = 0.0f;
    float eastUsed = 0.0f;
    float northY = 0.0f;
    float southUsed = 0.0f;

    for (size_t i = 0; i < children_.size(); ++i) {
        Widget* child = children_[i];
        if (!takesPart(child))
            continue;
        ofRectangle frame = child->getFrame();
        float x = 0.0f;
        float y = 0.0f;
        switch (alignHorizontal(child->anchor_)) {
        case 0:
            x = frame.x;
            break;
        case kAlignWest:
            x = westX;
            if (horizontalFlow_)
                westX += frame.width;
            break;
        case kAlignCentreH:
            if (horizontalFlow_) {
                x = centreX;
                centreX += frame.width;
            } else {
                x = (w - frame.width) / 2.0f;
            }
            break;
        case kAlignEast:
            // Children pile up inwards from the right edge, so the first is outermost: at width
            // 300, widths 40 and 30 land at x = 260 and 230. Without horizontal flow, each one
            // touches the edge.
            x = w - eastUsed - frame.width;
            if (horizontalFlow_)
                eastUsed += frame.width;
            break;
        default:
            break;
        }
        switch (alignVertical(child->anchor_)) {
        case 0:
            y = frame.y;
            break;
        case kAlignNorth:
            y = northY;
            if (!horizontalFlow_)
                northY += frame.height;
            break;
        case kAlignCentreV:
            if (!horizontalFlow_) {
                y = centreY;
                centreY += frame.height;
            } else {
                y = (h - frame.height) / 2.0f;
            }
            break;
        case kAlignSouth:
            y = h - southUsed - frame.height;
            if (!horizontalFlow_)
                southUsed += frame.height;
            break;
        default:
            break;
        }
        // Rounds down to whole units, also below zero: -0.5 becomes -1. The running offsets stay
        // unrounded, so rounding does not add up along the row.
        if (alignMode(child->anchor_) == kAlignSnapped) {
            x = std::floor(x);
            y = std::floor(y);
        }
        child->setPosition(x, y);
    }
}

// The bounds are returned in every mode but kClipRect, kClipNone included, so the result alone
// does not tell whether clipping is on.
ofRectangle Widget::getClipRect() const
{
    return clipMode_ == kClipRect ? clipRect_ : getBounds();
}
