#include "animation/JAniFrame.h"

#include "core/XmlUtils.h"

#include <cmath>

JAniFrame::~JAniFrame() = default;

void JAniFrame::load(const TiXmlElement* element)
{
    // A time that is not a number has no place in the track's order: 0.
    float seconds = xmlAttrFloat(element, "time", 0.0f);
    time_ = JTime::fromSeconds(std::isnan(seconds) ? 0.0f : seconds);
}
