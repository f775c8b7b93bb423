/*
 * Moves its parent and not itself: loading reads the values, the first appearance under a parent
 * builds the gesture from them, and update drives it. Values loaded after that do not change a
 * gesture already built.
 */
#include "tutorial/TutorialHand.h"

#include "animation/ActionChain.h"
#include "animation/ActionRepeat.h"
#include "animation/EffectorWidgetMove.h"
#include "core/XmlUtils.h"

#include <tinyxml.h>

TutorialHand::TutorialHand() = default;

TutorialHand::~TutorialHand() = default;

void TutorialHand::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    if (element == nullptr)
        return;
    offset_ = xmlAttrPointXY(element, "offset", ofPoint(0.0f, 0.0f, 0.0f));
    offset_.z = 0.0f;
    duration_ = xmlAttrFloat(element, "duration", 1.0f);
    repeat_ = xmlAttrInt(element, "repeat", -1);
}

void TutorialHand::willAppear()
{
    Widget::willAppear();
    Widget* parent = getParent();
    // Without a parent nothing is built and a later appearance tries again; a gesture that exists
    // is kept, with the start it was given.
    if (action_ != nullptr || parent == nullptr)
        return;
    // Back to where the parent stands now, then one slide; the ends are fixed here.
    const ofPoint start = parent->getPosition();
    // Each round begins with this move of no duration. Without it a slide would start where the
    // last one ended, and an offset of 10 would carry the parent to 10, 20, 30.
    EffectorWidgetMove* back = EffectorWidgetMove::moveTo(parent, start, nullptr, 0.0, 0.0);
    EffectorWidgetMove* slide = EffectorWidgetMove::moveBy(parent, offset_, nullptr, 0.0, duration_);
    auto* chain = new ActionChain();
    chain->setChildren({back, slide});
    action_ = std::make_unique<ActionRepeat>();
    action_->setChild(chain, repeat_);
}

void TutorialHand::update(JTime elapsed)
{
    Widget::update(elapsed);
    if (action_ != nullptr)
        action_->update(elapsed);
}
