/*
 * Plays one owned child over and over, counting a cycle each time the child reports finished.
 * update drives the child and decides after each cycle whether to reset it for another. isFinished
 * works out the state from stopped_, the finished flag or the cycle count, depending on the
 * duration, and apply copies that state into the flag.
 */
#include "animation/ActionRepeat.h"

#include "animation/EffectorXml.h"
#include "core/ConditionParser.h"
#include "core/XmlUtils.h"
#include "ui/WidgetXmlSymbolResolver.h"

ActionRepeat::ActionRepeat() = default;

ActionRepeat::~ActionRepeat() = default;

void ActionRepeat::update(JTime dt)
{
    Effector::update(dt);
    if (child_ == nullptr || !isStarted() || isFinished())
        return;
    EffectorWidget* child = child_.get();
    child->update(dt);
    // The pointers are compared first: if the update led to setChild or load, the old child is
    // gone and must not be asked.
    if (child != child_.get() || !child->isFinished())
        return;
    // Counted before the condition is evaluated, so the cycle after which repeat_if turns false is
    // included. An empty repeat_if counts as true.
    ++cycles_;
    if (!repeatIf_.empty()) {
        // "$property.NAME" is read from the target and its ancestors.
        WidgetXmlSymbolResolver resolver(getTarget());
        if (!ConditionParser(&resolver).evaluate(repeatIf_)) {
            stopped_ = true;
            return;
        }
    }
    // With repeat_ 3 and no duration, the third finish makes cycles_ 3; isFinished then holds and
    // the child stays at its end instead of being reset.
    if (!isFinished())
        child->reset();
}

void ActionRepeat::apply(float)
{
    if (isFinished())
        setFinished(true);
}

void ActionRepeat::addMotions(WidgetMotions& motions, bool replayed) const
{
    if (child_ && (replayed || !isFinished()))
        child_->addMotions(motions, true);
}

bool ActionRepeat::isFinished() const
{
    // A false repeat_if ends the action ahead of both the duration and the count.
    if (stopped_)
        return true;
    if (getDuration() > JTime::zero)
        return finishedFlag();
    return repeat_ >= 1 && cycles_ >= repeat_;
}

void ActionRepeat::reset()
{
    Effector::reset();
    if (child_ != nullptr) {
        child_->reset();
        cycles_ = 0;
    }
    stopped_ = false;
}

bool ActionRepeat::load(const TiXmlElement* element)
{
    EffectorWidget::load(element);
    repeatIf_ = xmlAttrString(element, "repeat_if", "");
    repeat_ = xmlAttrInt(element, "repeat", -1);
    // The old child has to go before the loop, whose condition would otherwise stop it at once.
    child_.reset();
    if (element == nullptr)
        return true;
    for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr && child_ == nullptr;
         child = child->NextSiblingElement())
        child_.reset(createEffectorFromXml(child));
    return true;
}

void ActionRepeat::finish()
{
    if (isFinished())
        return;
    Effector::finish();
    if (child_ != nullptr)
        child_->finish();
    if (repeat_ >= 1)
        cycles_ = repeat_;
}

void ActionRepeat::setTarget(Widget* widget)
{
    EffectorWidget::setTarget(widget);
    if (child_ != nullptr)
        child_->setTarget(widget);
}

Widget* ActionRepeat::bind(Widget* owner, Widget* defaultTarget)
{
    Widget* target = EffectorWidget::bind(owner, defaultTarget);
    if (child_ != nullptr)
        child_->bind(owner, target != nullptr ? target : defaultTarget);
    return target;
}

void ActionRepeat::setChild(EffectorWidget* child, int count)
{
    child_.reset(child);
    repeat_ = count;
}
