/*
 * Alternates random pauses with runs of the frames, using the sign of one timer as the state: zero
 * or more counts down a pause, below zero means a run or its end.
 */
#include "ui/PeriodicAnimatedImage.h"

#include "core/StringUtils.h"
#include "math/ofMath.h"
#include "types/ofPoint.h"

#include <tinyxml.h>

PeriodicAnimatedImage::PeriodicAnimatedImage() = default;

PeriodicAnimatedImage::PeriodicAnimatedImage(const std::string& name) : AnimatedImage(name) {}

PeriodicAnimatedImage::~PeriodicAnimatedImage() = default;

void PeriodicAnimatedImage::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    AnimatedImage::loadFromXml(xmlPath, element);
    if (element == nullptr)
        return;
    if (const char* period = element->Attribute("period")) {
        ofPoint values = pointFromString(period);
        periodCentre_ = values.x;
        periodSpread_ = values.y;
        setLoop(false);
        setPlaying(false);
    }
}

JTime PeriodicAnimatedImage::drawWait() const
{
    // A period of "3,1" gives pauses of 2 to 4 seconds.
    return JTime::fromSeconds(ofRandom(periodCentre_ - periodSpread_, periodCentre_ + periodSpread_));
}

void PeriodicAnimatedImage::willAppear()
{
    AnimatedImage::willAppear();
    wait_ = drawWait();
    setPlaying(false);
}

void PeriodicAnimatedImage::update(JTime dt)
{
    if (wait_ >= JTime()) {
        wait_ -= dt;
        // A run needs frames; without them the widget never starts one.
        if (wait_ < JTime() && restart())
            setPlaying(true);
    } else if (!isPlaying()) {
        // The run is over or could not start, so a new pause is drawn and counts from the next
        // update. A negative draw, possible when the spread exceeds the centre, is drawn again
        // then.
        wait_ = drawWait();
    }
    AnimatedImage::update(dt);
}
