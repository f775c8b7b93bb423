/*
 * Interpolates the target's position between two ends that are settled late: apply captures them
 * from the widget on its first call after construction or reset, as the mode letters ask.
 * addMotions works out the same ends through endsFrom without storing them, so it can be asked
 * before the move has run. The factories and the edge helper fill in the ends directly and count
 * on the default mode "ft", for which the capture changes nothing.
 */
#include "animation/EffectorWidgetMove.h"

#include "animation/VisibleArea.h"
#include "core/StringUtils.h"
#include "core/XmlUtils.h"
#include "ui/Widget.h"
#include "ui/WidgetMotions.h"

#include <utility>

EffectorWidgetMove::EffectorWidgetMove()
{
    setDuration(JTime::fromSeconds(0.25));
}

EffectorWidgetMove* EffectorWidgetMove::moveTo(Widget* widget, const ofPoint& destination, EasingFunction easing,
                                               double delaySeconds, double durationSeconds)
{
    auto* move = new EffectorWidgetMove;
    move->setTarget(widget);
    move->setDelay(JTime::fromSeconds(delaySeconds));
    move->setDuration(JTime::fromSeconds(durationSeconds));
    // Set by hand because mode "ft" keeps the given start. The move therefore begins where the
    // widget stands now, not where it stands once the delay is over.
    if (widget != nullptr)
        move->from_ = widget->getPosition();
    move->setTo(destination);
    if (easing != nullptr)
        move->setModifier(easing);
    return move;
}

EffectorWidgetMove* EffectorWidgetMove::moveBy(Widget* widget, const ofPoint& offset, EasingFunction easing,
                                               double delaySeconds, double durationSeconds)
{
    // The offset becomes a fixed destination at once: from (10, 20) by (5, 0) goes to (15, 20),
    // even if the widget is moved before the start. Without a widget the offset counts from zero.
    ofPoint start = widget != nullptr ? widget->getPosition() : ofPoint(0.0f, 0.0f, 0.0f);
    return moveTo(widget, ofPoint(start.x + offset.x, start.y + offset.y, start.z + offset.z), easing, delaySeconds,
                  durationSeconds);
}

void EffectorWidgetMove::endsFrom(const Widget& target, ofPoint& from, ofPoint& to) const
{
    from = from_;
    to = to_;
    ofPoint position = target.getPosition();
    if (mode_.find('f') == std::string::npos)
        from = position;
    if (mode_.find('t') == std::string::npos)
        to = position;
    // Comes after the start is settled, since the offset is added to it. With mode "to", a widget
    // at x 100 and a given x of 30, the end is 130; replayed from there it is 160, where adding
    // the captured end would give 260.
    if (mode_.find('o') != std::string::npos) {
        // From the given offset, not the end the last capture made of it.
        const ofPoint offset = mode_.find('t') != std::string::npos ? givenTo_ : to;
        to = ofPoint(offset.x + from.x, offset.y + from.y, offset.z + from.z);
    }
    // The axis locks come last so that they override the steps above, the offset included. With
    // both letters the target keeps its x and y.
    if (mode_.find('x') != std::string::npos) {
        from.y = position.y;
        to.y = position.y;
    }
    if (mode_.find('y') != std::string::npos) {
        from.x = position.x;
        to.x = position.x;
    }
}

void EffectorWidgetMove::captureEnds(Widget* target)
{
    // Cleared without a target too, so a target set later runs with the ends as given until the
    // next reset.
    capturePending_ = false;
    if (target != nullptr)
        endsFrom(*target, from_, to_);
}

void EffectorWidgetMove::addMotions(WidgetMotions& motions, bool replayed) const
{
    if (const Widget* target = motionTarget(replayed)) {
        ofPoint from = from_, to = to_;
        // Once captured, the stored ends are used as they are; taking them again would read a
        // position already in motion.
        if (capturePending_)
            endsFrom(*target, from, to);
        motions.holdPositions(*target, from, to);
    }
}

void EffectorWidgetMove::apply(float value)
{
    Widget* target = getTarget();
    if (capturePending_)
        captureEnds(target);
    if (target != nullptr)
        target->setPosition(ofPoint(from_.x + (to_.x - from_.x) * value, from_.y + (to_.y - from_.y) * value,
                                    from_.z + (to_.z - from_.z) * value));
    // The end depends on time alone, so a move that has lost its target still finishes.
    if (getLocalTime() < getDuration())
        return;
    if (target != nullptr)
        target->setPosition(to_);
    setFinished(true);
}

void EffectorWidgetMove::reset()
{
    EffectorWidget::reset();
    capturePending_ = true;
}

bool EffectorWidgetMove::load(const TiXmlElement* element)
{
    EffectorWidget::load(element);
    from_ = xmlAttrPointXY(element, "from", ofPoint(0.0f, 0.0f, 0.0f));
    // setTo also records the offset that mode "o" reads at each capture.
    setTo(xmlAttrPointXY(element, "to", ofPoint(0.0f, 0.0f, 0.0f)));
    setMode(xmlAttrString(element, "mode", "ft"));
    return true;
}

void EffectorWidgetMove::reverse()
{
    std::swap(from_, to_);
}

void EffectorWidgetMove::setMode(const std::string& mode)
{
    mode_ = toLower(mode);
}

void EffectorWidgetMove::targetFromEdge(Widget* widget, Edge edge)
{
    // The qualified call is needed: the edge variants override setTarget to call this method, so a
    // virtual call would recurse without end.
    EffectorWidget::setTarget(widget);
    if (widget == nullptr)
        return;
    ofRectangle frame = widget->getFrame();
    from_ = ofPoint(frame.x, frame.y, 0.0f);
    to_ = from_;
    ofRectangle window = visibleDesignArea();
    ofPoint origin(window.x, window.y, 0.0f);
    if (Widget* parent = widget->getParent())
        origin = parent->convertPointFrom(nullptr, origin);
    // One axis of the start moves and the end stays at the widget's place. With the origin at (0,
    // 0), a widget 80 wide starts at x -80 for Left, and a window 600 high gives y 600 for Bottom.
    switch (edge) {
    case Edge::Left:
        from_.x = origin.x - frame.width;
        break;
    case Edge::Top:
        from_.y = origin.y - frame.height;
        break;
    case Edge::Bottom:
        from_.y = origin.y + window.height;
        break;
    }
}
