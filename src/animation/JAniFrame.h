#pragma once

#include "core/FactoryObject.h"
#include "core/JTime.h"

class TiXmlElement;
class Widget;

// One keyframe of a keyframe animation track: a time from the start of the
// animation and a value or an action. The colour, position, scale and rotation
// kinds blend linearly toward the following keyframe of the track when it is
// of the same kind; the event, visibility and skeleton kinds act once when
// they become current, until they are re-armed.
class JAniFrame : public im::FactoryObject {
public:
    ~JAniFrame() override;

    // Reads "time" (seconds); each kind then reads its own attributes.
    virtual void load(const TiXmlElement* element);
    // Applies the keyframe to the target (null when the track has none). The
    // fraction is the position between this keyframe and `next`, 0 to 1, held
    // as a duration of that many seconds; `next` is the track's following
    // keyframe or null.
    virtual void apply(Widget* target, JTime fraction, JAniFrame* next) = 0;
    // Lets a one-shot keyframe act again.
    virtual void rearm() = 0;

    JTime getTime() const { return time_; }

private:
    JTime time_;
};
