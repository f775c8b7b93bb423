#pragma once

#include "core/JTime.h"
#include "core/WeakRef.h"
#include "ui/Label.h"

#include <string>

// The light counter of the reaction screen: counts from light + cost down to
// the light during the last third of the flight, in the label "power".
class PowerCounter {
public:
    void start(Label* label, int cost, JTime duration);
    void show(int value);
    void update(JTime clock);
    void unbind() { label_ = nullptr; }
    bool isBound() const { return label_.get() != nullptr; }
    unsigned getShown() const { return shown_; }

private:
    WeakRef<Label> label_;
    std::string format_;
    int cost_ = 0;
    JTime duration_;
    unsigned shown_ = 255;
    int start_ = 0;
};
