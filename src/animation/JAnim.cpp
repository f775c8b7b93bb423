/*
 * Owns a list of tracks and drives them from one clock. Loading fills the list, binding gives the
 * tracks their widgets, and an update moves the clock on in short steps, applying the tracks after
 * each one. Binding and resetting both return the clock to 0, but only resetting re-arms the
 * one-shot keyframes.
 */
#include "animation/JAnim.h"

#include "animation/JTarget.h"
#include "core/Factory.h"
#include "core/StringUtils.h"
#include "core/XmlUtils.h"

#include <tinyxml.h>

JAnim::JAnim() = default;

JAnim::~JAnim()
{
    // Marks the object dead first, so that an update still on the stack sees it.
    endLiveness();
    for (JTarget* target : targets_)
        delete target;
}

void JAnim::load(const TiXmlElement* element)
{
    if (element == nullptr)
        return;
    name_ = xmlAttrString(element, "name", emptyString);
    for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        JTarget* target = im::Factory::create<JTarget>(child->ValueStr());
        if (target == nullptr)
            continue;
        target->load(child);
        targets_.push_back(target);
    }
}

void JAnim::update(JTime dt)
{
    // A listener of an event keyframe may delete this animation (with its
    // player and screen) in the middle of the loop.
    std::shared_ptr<const bool> alive = livenessToken();
    JTime remaining = dt;
    while (remaining > JTime::zero) {
        // A dt of 0.05 s makes steps of about 0.0333 and 0.0167 s.
        if (remaining > kStep) {
            time_ += kStep;
            remaining -= kStep;
        } else {
            time_ += remaining;
            remaining = JTime::zero;
        }
        for (size_t i = 0; i < targets_.size(); ++i) {
            targets_[i]->apply(time_);
            // Must come before any further use of a member, including the loop's own test.
            if (!*alive)
                return;
        }
    }
}

void JAnim::bind()
{
    for (JTarget* target : targets_)
        target->bind();
    time_ = JTime::zero;
}

void JAnim::bind(Widget* screen)
{
    for (JTarget* target : targets_)
        target->bind(screen);
    time_ = JTime::zero;
}

void JAnim::reset()
{
    time_ = JTime::zero;
    for (JTarget* target : targets_)
        target->rearmFrames();
}
