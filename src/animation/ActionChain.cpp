#include "animation/ActionChain.h"

ActionChain::ActionChain() = default;

ActionChain::~ActionChain() = default;

bool ActionChain::isFinished() const
{
    return index_ >= getChildCount();
}

void ActionChain::reset()
{
    ActionGroup::reset();
    index_ = 0;
}

bool ActionChain::load(const TiXmlElement* element)
{
    ActionGroup::load(element);
    index_ = 0;
    return true;
}

void ActionChain::finish()
{
    ActionGroup::finish();
    index_ = getChildCount();
}

void ActionChain::setChildren(const std::vector<EffectorWidget*>& children)
{
    ActionGroup::setChildren(children);
    index_ = 0;
}

void ActionChain::updateChildren(JTime dt)
{
    if (index_ >= getChildCount())
        return;
    const size_t index = index_;
    EffectorWidget* child = getChild(index);
    child->update(dt);
    // A command or event sent by the child may have reset the chain meanwhile;
    // then the chain stays where the reset put it.
    if (index_ == index && child->isFinished())
        ++index_;
}
