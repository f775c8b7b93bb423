#pragma once

#include "animation/ActionTarget.h"

#include <string>

// Turns the target from one angle to another in degrees ("EfxRotate"). The
// mode letters say which ends are taken as given: "f" the start, "t" the end
// (default "ft"); an end without its letter is the target's rotation at the
// first apply, moved by a turn when that gives the shorter way. "o" adds the
// start to the end. Ends when its local time reaches its duration.
class ActionRotate : public ActionTarget<Widget> {
public:
    ActionRotate();
    ~ActionRotate() override;

    void apply(float value) override;
    // Effector::reset; the ends are captured again at the next apply.
    void reset() override;
    // EffectorWidget::load; "from" (a number, or two for a random value
    // between them), "to", "by" (when not 0, to = from + by) and "mode"
    // (lower-cased, default "ft").
    bool load(const TiXmlElement* element) override;

    float getFrom() const { return from_; }
    float getTo() const { return to_; }
    const std::string& getMode() const { return mode_; }

private:
    // Takes the ends the mode leaves open from the target.
    void capture();
    bool hasMode(char letter) const { return mode_.find(letter) != std::string::npos; }

    float from_ = 0.0f;
    float to_ = 0.0f;
    std::string mode_ = "ft";
    bool capturePending_ = true;
};
