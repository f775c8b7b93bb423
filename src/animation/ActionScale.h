#pragma once

#include "animation/ActionTarget.h"
#include "types/ofPoint.h"

#include <string>

// Scales the target from one scale to another ("EfxScaleXY"); once its local
// time reaches its duration the exact end scale is set and it ends. The mode
// letters say which ends are taken as given: "f" the start, "t" the end
// (default "ft"); an end without its letter is the target's scale at the first
// apply. "o" adds the start to the end; "x" keeps the y scale and "y" the x
// scale at the target's current value.
//
// Also the base of actions that drive another scale of their target with the
// same ends: they replace apply and read from, to and mode.
class ActionScale : public ActionTarget<Widget> {
public:
    // Both ends (0, 0, 0), mode "ft".
    ActionScale();
    ~ActionScale() override;

    void apply(float value) override;
    // Effector::reset; the ends are captured again at the next apply.
    void reset() override;
    // EffectorWidget::load; "from_x", "from_y", "to_x", "to_y" (each 1 when
    // missing; z 0) and "mode" (lower-cased, default "ft"). Always true.
    bool load(const TiXmlElement* element) override;
    // Swaps from and to.
    void reverse() override;
    // Both end scales.
    void addMotions(WidgetMotions& motions, bool replayed) const override;

    // The end as (s, s, s).
    void setFrom(float s);
    void setTo(float s);
    const ofPoint& getFrom() const { return from_; }
    const ofPoint& getTo() const { return to_; }
    const std::string& getMode() const { return mode_; }

protected:
    // The tween's scale at an eased value: x and y between the ends, z 0.
    ofPoint scaleAt(float value) const;

    ofPoint from_{0.0f, 0.0f, 0.0f};
    ofPoint to_{0.0f, 0.0f, 0.0f};
    std::string mode_ = "ft";

private:
    // Takes the ends the mode leaves open from the target.
    void capture();
    // The ends a capture takes from the target's scale now.
    void endsFrom(const Widget& target, ofPoint& from, ofPoint& to) const;
    bool hasMode(char letter) const { return mode_.find(letter) != std::string::npos; }

    bool capturePending_ = true;
};
