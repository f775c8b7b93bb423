/*
 * Turns the eased value into an index into the frame list and hands the number found there to the
 * target image. load fills the list; apply then runs frameAt and showFrame on each call. The end
 * depends on local time alone, so an action without frames or without a target still runs for its
 * full duration.
 */
#include "animation/ActionAniImage.h"

#include "core/XmlUtils.h"
#include "ui/AnimatedImage.h"

ActionAniImage::ActionAniImage() = default;

ActionAniImage::~ActionAniImage() = default;

void ActionAniImage::apply(float value)
{
    int frame = frameAt(value);
    JImage* image = getTypedTarget();
    // A negative number, from an empty list or from an "idx" in the XML, leaves the image as it
    // is.
    if (frame >= 0 && image != nullptr)
        showFrame(*image, frame);
    if (getLocalTime() >= getDuration())
        setFinished(true);
}

bool ActionAniImage::load(const TiXmlElement* element)
{
    EffectorWidget::load(element);
    frames_.clear();
    if (element == nullptr)
        return true;
    for (const TiXmlElement* frame = element->FirstChildElement("Frame"); frame != nullptr;
         frame = frame->NextSiblingElement("Frame"))
        frames_.push_back(xmlAttrInt(frame, "idx", 0));
    return true;
}

int ActionAniImage::frameAt(float value) const
{
    if (frames_.empty())
        return -1;
    // Needs the empty test above, since size() - 1 would wrap round. With 4 entries last is 3: a
    // value of 0.5 gives position 1.5 and so entry 1.
    const float last = static_cast<float>(frames_.size() - 1);
    float position = last * value;
    // Also holds a value that is not a number to the first entry.
    if (!(position >= 0.0f))
        position = 0.0f;
    else if (position > last)
        position = last;
    return frames_[static_cast<size_t>(position)];
}

void ActionAniImage::showFrame(JImage& image, int frame)
{
    if (auto* animated = dynamic_cast<AnimatedImage*>(&image))
        animated->showFrame(frame);
}
