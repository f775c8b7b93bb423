/*
 * Passes updates, resets, finishing, targets and binding on to a list of owned children, after the
 * base class's own step. update reaches the children through the virtual updateChildren, which a
 * derived class can replace to run them in another way. The group stores no result for its
 * children: isFinished asks them afresh each time.
 */
#include "animation/ActionGroup.h"

#include "animation/EffectorXml.h"

#include <tinyxml.h>

ActionGroup::ActionGroup() = default;

ActionGroup::~ActionGroup() = default;

void ActionGroup::update(JTime dt)
{
    Effector::update(dt);
    updateChildren(dt);
}

bool ActionGroup::isFinished() const
{
    for (const auto& child : children_) {
        if (!child->isFinished())
            return false;
    }
    return true;
}

void ActionGroup::addMotions(WidgetMotions& motions, bool replayed) const
{
    for (const auto& child : children_)
        child->addMotions(motions, replayed);
}

void ActionGroup::reset()
{
    Effector::reset();
    for (const auto& child : children_)
        child->reset();
}

bool ActionGroup::load(const TiXmlElement* element)
{
    EffectorWidget::load(element);
    children_.clear();
    if (element == nullptr)
        return true;
    for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr; child = child->NextSiblingElement()) {
        // An element that gives no effector is skipped, so child indices can differ from element
        // positions.
        if (EffectorWidget* effector = createEffectorFromXml(child))
            children_.emplace_back(effector);
    }
    return true;
}

void ActionGroup::finish()
{
    // With two of three children done the group is still unfinished, so all three get finish, the
    // done ones included.
    if (isFinished())
        return;
    Effector::finish();
    for (const auto& child : children_)
        child->finish();
}

void ActionGroup::setTarget(Widget* widget)
{
    EffectorWidget::setTarget(widget);
    for (const auto& child : children_)
        child->setTarget(widget);
}

Widget* ActionGroup::bind(Widget* owner, Widget* defaultTarget)
{
    // The group binds first: its result becomes the children's default, and a target it hands to
    // all of them has to come before their own binding, which may choose another.
    Widget* target = EffectorWidget::bind(owner, defaultTarget);
    Widget* childDefault = target != nullptr ? target : defaultTarget;
    for (const auto& child : children_)
        child->bind(owner, childDefault);
    return target;
}

void ActionGroup::setChildren(const std::vector<EffectorWidget*>& children)
{
    children_.clear();
    for (EffectorWidget* child : children) {
        if (child != nullptr)
            children_.emplace_back(child);
    }
}

void ActionGroup::updateChildren(JTime dt)
{
    // The index is compared with the current size each round, so no iterator is held across a
    // child's update.
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->update(dt);
}
