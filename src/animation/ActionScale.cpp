/*
 * Interpolates a scale between two ends and writes it to the target. endsFrom works out the ends
 * from the mode and the target's current scale; capture stores its result at the first apply after
 * construction or a reset. addMotions runs the same calculation on local copies, so asking for the
 * motions leaves the action unchanged.
 */
#include "animation/ActionScale.h"

#include "core/StringUtils.h"
#include "core/XmlUtils.h"
#include "ui/WidgetMotions.h"

#include <utility>

ActionScale::ActionScale() = default;

ActionScale::~ActionScale() = default;

void ActionScale::endsFrom(const Widget& target, ofPoint& from, ofPoint& to) const
{
    // capture passes from_ and to_ themselves as the outputs; these two copies then change
    // nothing.
    from = from_;
    to = to_;
    const ofPoint current = target.getScale();
    if (!hasMode('f'))
        from = current;
    if (!hasMode('t'))
        to = current;
    // Follows the capture of open ends, so the start added may be the captured one: current scale
    // 2, to 0.5 and mode "to" end at 2.5.
    if (hasMode('o'))
        to = ofPoint(to.x + from.x, to.y + from.y, to.z + from.z);
    // Comes after the sum so that it overrides it: both ends get the current y, which therefore
    // holds still.
    if (hasMode('x')) {
        from.y = current.y;
        to.y = current.y;
    }
    if (hasMode('y')) {
        from.x = current.x;
        to.x = current.x;
    }
}

void ActionScale::capture()
{
    capturePending_ = false;
    if (Widget* target = getTypedTarget())
        endsFrom(*target, from_, to_);
}

void ActionScale::addMotions(WidgetMotions& motions, bool replayed) const
{
    if (const Widget* target = motionTarget(replayed)) {
        ofPoint from = from_, to = to_;
        if (capturePending_)
            endsFrom(*target, from, to);
        motions.holdScales(*target, from, to);
    }
}

ofPoint ActionScale::scaleAt(float value) const
{
    return ofPoint(from_.x + (to_.x - from_.x) * value, from_.y + (to_.y - from_.y) * value, 0.0f);
}

void ActionScale::apply(float value)
{
    if (capturePending_)
        capture();
    Widget* target = getTypedTarget();
    if (target != nullptr)
        target->setScale(scaleAt(value));
    if (getLocalTime() >= getDuration()) {
        // The eased value need not be exactly 1 when time runs out. This write also carries the z
        // of to_, where scaleAt gives 0.
        if (target != nullptr)
            target->setScale(to_);
        setFinished(true);
    }
}

void ActionScale::reset()
{
    Effector::reset();
    capturePending_ = true;
}

bool ActionScale::load(const TiXmlElement* element)
{
    EffectorWidget::load(element);
    const ofPoint one(1.0f, 1.0f, 0.0f);
    from_ = xmlAttrPointXY(element, "from", one);
    to_ = xmlAttrPointXY(element, "to", one);
    // Lower-cased because hasMode is asked for lower-case letters.
    mode_ = toLower(xmlAttrString(element, "mode", "ft"));
    return true;
}

void ActionScale::reverse()
{
    std::swap(from_, to_);
}

void ActionScale::setFrom(float s)
{
    from_ = ofPoint(s, s, s);
}

void ActionScale::setTo(float s)
{
    to_ = ofPoint(s, s, s);
}
