#pragma once

#include "animation/Easing.h"
#include "animation/EffectorDelegate.h"
#include "core/FactoryObject.h"
#include "core/ISerializable.h"
#include "core/IUpdatable.h"
#include "core/JTime.h"
#include "core/WeakRef.h"

#include <string>

class WidgetMotions;

// The unit of time-based animation. Each update adds the frame time; once the
// delay has passed, the time since the delay becomes a progress in [0, 1],
// which goes through the easing function into `apply`. A subclass ends its
// effect by setting the finished flag in `apply`; the update that sees the
// flag set runs `onFinished` and tells the delegate. Time beyond the end is
// dropped. Main thread only.
class Effector : public IUpdatable, public im::FactoryObject, public ISerializable {
public:
    Effector();
    Effector(JTime delay, JTime duration);
    ~Effector() override;
    Effector(const Effector&) = delete;
    Effector& operator=(const Effector&) = delete;

    void update(JTime dt) override;
    // Draws nothing; painting effectors and containers override it.
    virtual void draw();
    // Receives the eased progress; nothing here.
    virtual void apply(float value);
    virtual bool isFinished() const;
    // Back to waiting: elapsed 0, flag clear; everything else stays.
    virtual void reset();
    // "delay", "duration" (one number, or two for a random value between them),
    // "modifier" (easing name) and "name". Always writes delay and duration;
    // always true.
    bool load(const TiXmlElement* element) override;
    // Applies the end value without touching the time; reports only when that
    // apply set the flag. Nothing for a finished effector.
    virtual void finish();
    // Runs once when the effector finishes.
    virtual void onFinished();
    // Where this effector takes its widgets from now on (for the tree dump):
    // the extremes of their positions and scales go into `motions`. With
    // `replayed` it runs again from its start (below a repeat), so what it has
    // done counts too; a finished effector that is not replayed adds nothing.
    // Nothing here.
    virtual void addMotions(WidgetMotions& motions, bool replayed) const;

    // Effectors save nothing.
    bool save(TiXmlNode* node) override;

    void setDelay(JTime delay) { delay_ = delay; }
    JTime getDelay() const { return delay_; }
    void setDuration(JTime duration) { duration_ = duration; }
    JTime getDuration() const { return duration_; }
    JTime getElapsed() const { return elapsed_; }
    // Sets or clears the flag without running the hook or the delegate.
    void setFinished(bool finished) { finished_ = finished; }
    // 0 during the delay, else elapsed − delay.
    JTime getLocalTime() const;
    bool isStarted() const;
    void setDelegate(EffectorDelegate* delegate) { delegate_.reset(delegate); }
    EffectorDelegate* getDelegate() const { return delegate_.get(); }
    void setModifier(EasingFunction easing) { easing_ = easing != nullptr ? easing : &easeLinear; }
    EasingFunction getModifier() const { return easing_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

protected:
    // The flag itself (not `isFinished`).
    bool finishedFlag() const { return finished_; }
    // onFinished, then the delegate when it is still alive.
    void reportFinished();

private:
    JTime delay_;
    JTime duration_;
    JTime elapsed_;
    EasingFunction easing_ = &easeLinear;
    std::string name_;
    bool finished_ = false;
    WeakRef<EffectorDelegate> delegate_;
};
