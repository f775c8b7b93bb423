#pragma once

#include "core/FactoryObject.h"
#include "core/JTime.h"
#include "core/Trackable.h"

#include <string>
#include <vector>

class JTarget;
class TiXmlElement;
class Widget;

// One named keyframe animation ("Anim"): its tracks in document order and one
// clock. It is stepped in steps of at most 1/30 s and never wraps or ends:
// after the last keyframe each track holds its final values.
class JAnim : public im::FactoryObject, public virtual Trackable {
public:
    // The longest step of the clock.
    static constexpr JTime kStep = JTime::fromMilliseconds(1000.0 / 30);

    JAnim();
    ~JAnim() override;
    JAnim(const JAnim&) = delete;
    JAnim& operator=(const JAnim&) = delete;

    // Reads "name" and the "Target" children; other children are skipped.
    virtual void load(const TiXmlElement* element);
    // Advances the clock by dt in steps of at most 1/30 s and applies every
    // track after each step. Nothing for dt of 0 or less. Event keyframes are
    // delivered inside; the loop ends when a listener destroyed the animation.
    virtual void update(JTime dt);

    // Binds every track to the current screen, then sets the clock to 0.
    void bind();
    // The same against the given screen.
    void bind(Widget* screen);
    // Sets the clock to 0 and re-arms the one-shot keyframes.
    void reset();

    const std::string& getName() const { return name_; }
    JTime getTime() const { return time_; }
    const std::vector<JTarget*>& getTargets() const { return targets_; }

private:
    JTime time_;
    std::string name_;
    std::vector<JTarget*> targets_;
};
