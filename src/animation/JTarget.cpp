/*
 * Keeps keyframes sorted by time and applies the one in force at a given time to a bound widget.
 * Loading fills the map and binding looks the widget up by path. Each apply searches the map
 * afresh, so the clock may jump back freely.
 */
#include "animation/JTarget.h"

#include "animation/JAniFrame.h"
#include "core/Factory.h"
#include "core/StringUtils.h"
#include "core/XmlUtils.h"
#include "ui/Widget.h"
#include "ui/WidgetServices.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include <tinyxml.h>

JTarget::JTarget() = default;

JTarget::~JTarget()
{
    for (auto& entry : frames_)
        delete entry.second;
}

void JTarget::load(const TiXmlElement* element)
{
    if (element == nullptr)
        return;
    path_ = xmlAttrString(element, "name", emptyString);
    for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        JAniFrame* frame = im::Factory::create<JAniFrame>(child->ValueStr());
        if (frame == nullptr)
            continue;
        // Must precede the insertion, since the time it reads is the key.
        frame->load(child);
        if (!frames_.emplace(frame->getTime(), frame).second)
            delete frame; // an earlier keyframe has this time
    }
}

void JTarget::bind()
{
    WidgetServices* services = WidgetServices::instance();
    bind(services != nullptr ? services->getCurrentScreen() : nullptr);
}

void JTarget::bind(Widget* screen)
{
    std::vector<std::string> pieces;
    splitString(pieces, path_, " /,", true);
    // An empty path keeps the present binding, while a failed search below clears it.
    if (pieces.empty())
        return;
    Widget* found = screen;
    for (const std::string& piece : pieces) {
        if (found == nullptr)
            break;
        found = found->findChild(piece, true);
    }
    widget_.reset(found);
}

void JTarget::rearmFrames()
{
    for (auto& entry : frames_)
        entry.second->rearm();
}

void JTarget::apply(JTime time)
{
    // Finds the first keyframe strictly later: with keys 0, 1 and 2 s, time 1 makes 1 current and
    // 2 next.
    auto next = frames_.upper_bound(time);
    if (next == frames_.begin())
        return; // empty, or before the first keyframe
    auto current = std::prev(next);
    JAniFrame* nextFrame = next != frames_.end() ? next->second : nullptr;
    double fraction = 0.0;
    // Keys are distinct, so the divisor is above 0; keys 1 and 3 at time 1.5 give 0.25.
    if (nextFrame != nullptr)
        fraction = (time - current->first).ratio(next->first - current->first);
    fraction = std::clamp(fraction, 0.0, 1.0);
    // Kept last, because a listener of an event keyframe may destroy this track during the call.
    current->second->apply(widget_.get(), JTime::fromSeconds(fraction), nextFrame);
}
