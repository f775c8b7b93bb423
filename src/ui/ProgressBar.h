#pragma once

// A value between a lower and an upper bound, shown by the progress widgets and
// set directly by the game screens. Every setter keeps min <= max and the value
// inside them; a change calls onValueChanged.
class ProgressBar {
public:
    virtual ~ProgressBar();

    // The value clamped into [min, max]; onValueChanged when `x` differs from
    // the value held before.
    void setValue(double x);
    // The upper bound; the lower bound follows it down and the value is
    // clamped. onValueChanged when the bound changed.
    void setMax(double x);
    // The lower bound; the upper bound follows it up and the value is clamped.
    // onValueChanged when the bound changed.
    void setMin(double x);

    double getValue() const { return value_; }
    double getMin() const { return min_; }
    double getMax() const { return max_; }

    // The filled share (value - min) / (max - min), in [0, 1]; 0 for an empty range.
    double getFilledShare() const;

protected:
    virtual void onValueChanged() = 0;

private:
    void clampValue();

    double min_ = 0.0;
    double max_ = 1.0;
    double value_ = 0.0;
};

#include <string>

// " value=V range=MIN,MAX" for the tree dump of a progress widget.
void describeProgress(const ProgressBar& bar, std::string& out);
