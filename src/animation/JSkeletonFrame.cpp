/*
 * Sends one stored command to a skeleton widget, then stays silent until re-armed.
 */
#include "animation/JSkeletonFrame.h"

#include "animation/SkeletonControl.h"
#include "core/StringUtils.h"
#include "core/XmlUtils.h"
#include "ui/Widget.h"
#include "utils/ofUtils.h"

void JSkeletonFrame::load(const TiXmlElement* element)
{
    JAniFrame::load(element);
    command_ = xmlAttrString(element, "cmd", emptyString);
    splitString(params_, xmlAttrString(element, "param", emptyString), " /,", true);
}

void JSkeletonFrame::apply(Widget* target, JTime, JAniFrame*)
{
    auto* skeleton = dynamic_cast<SkeletonControl*>(target);
    // Returns before the flag is set, so a target that is not a skeleton does not use up the shot.
    if (skeleton == nullptr || fired_ || command_.empty())
        return;
    fired_ = true;
    // A missing piece counts as false: "walk,1" plays walk with the loop flag, "walk" without it.
    auto flag = [this](size_t index) { return index < params_.size() && ofToInt(params_[index]) != 0; };
    if (command_ == "play")
        skeleton->play(params_.empty() ? std::string() : params_[0], flag(1));
    else if (command_ == "flip")
        skeleton->setFlip(flag(0), flag(1));
}
