/*
 * Lets time pass by keeping the finished flag clear until the duration is over, and can draw a
 * random delay at load.
 */
#include "animation/ActionWait.h"

#include "core/StringUtils.h"
#include "core/XmlUtils.h"
#include "math/ofMath.h"

#include <cmath>

ActionWait::ActionWait() = default;

ActionWait::~ActionWait() = default;

void ActionWait::apply(float)
{
    if (getLocalTime() >= getDuration())
        setFinished(true);
}

bool ActionWait::load(const TiXmlElement* element)
{
    EffectorWidget::load(element);
    float range[2] = {0.0f, 0.0f};
    parseFloatList(xmlAttrString(element, "range", "-1 0"), range, 2);
    const float a = range[0];
    const float b = range[1];
    // The default -1 fails this test and keeps the delay just loaded; "0 2" replaces it by a
    // random one below 2 seconds.
    if (a >= 0.0f) {
        float delay = 0.0f;
        // The first number only switches the random delay on.
        if (std::fabs(a) + b > 0.0f && b != 0.0f)
            delay = ofRandom(0.0f, std::fabs(b));
        setDelay(JTime::fromSeconds(delay));
    }
    return true;
}
