/*
 * Keeps a value inside two bounds that push each other along, and tells the subclass through
 * onValueChanged once the three numbers agree again.
 */
#include "ui/ProgressBar.h"

#include "ui/WidgetDump.h"

#include <algorithm>

ProgressBar::~ProgressBar() = default;

void ProgressBar::setValue(double x)
{
    double before = value_;
    value_ = x < min_ ? min_ : std::min(x, max_);
    if (x != before)
        onValueChanged();
}

void ProgressBar::setMax(double x)
{
    double before = max_;
    max_ = x;
    if (min_ > x)
        min_ = x;
    // Runs after the bounds are in order, which std::clamp requires. With a range of 0 to 1,
    // setMax(-2) makes both bounds and the value -2.
    clampValue();
    if (before != x)
        onValueChanged();
}

void ProgressBar::setMin(double x)
{
    double before = min_;
    min_ = x;
    if (max_ < x)
        max_ = x;
    clampValue();
    if (before != x)
        onValueChanged();
}

void ProgressBar::clampValue()
{
    value_ = std::clamp(value_, min_, max_);
}

double ProgressBar::getFilledShare() const
{
    if (!(min_ < max_) || value_ < min_ || value_ > max_)
        return 0.0;
    // From 10 to 30, a value of 15 gives 0.25.
    return 100.0 / (max_ - min_) * (value_ - min_) / 100.0;
}

void describeProgress(const ProgressBar& bar, std::string& out)
{
    out += " value=" + dumpNumber(static_cast<float>(bar.getValue()));
    out += " range=" + dumpNumber(static_cast<float>(bar.getMin())) + "," +
           dumpNumber(static_cast<float>(bar.getMax()));
}
