/*
 * A value type for durations that also works in constant expressions. Numbers enter through the
 * two named factories and leave through `milliseconds` or `seconds`, so the unit is stated at each
 * crossing. The operators work on the stored double without clamping, so a duration may be
 * negative.
 */
#pragma once

// A duration, held as milliseconds in one double. Plain numbers from data files
// are seconds: convert them with `fromSeconds`.
class JTime {
public:
    constexpr JTime() = default;

    static constexpr JTime fromMilliseconds(double milliseconds) { return JTime(milliseconds); }
    // 1.5 seconds is stored as 1500.0.
    static constexpr JTime fromSeconds(double seconds) { return JTime(seconds * 1000.0); }

    constexpr double milliseconds() const { return ms_; }
    constexpr double seconds() const { return ms_ / 1000.0; }

    // The comparisons are exact on doubles: 0.1 ms plus 0.2 ms does not equal 0.3 ms, so compare
    // computed durations with < or >= instead.
    constexpr bool operator==(const JTime& other) const { return ms_ == other.ms_; }
    constexpr bool operator!=(const JTime& other) const { return ms_ != other.ms_; }
    constexpr bool operator<(const JTime& other) const { return ms_ < other.ms_; }
    constexpr bool operator<=(const JTime& other) const { return ms_ <= other.ms_; }
    constexpr bool operator>(const JTime& other) const { return ms_ > other.ms_; }
    constexpr bool operator>=(const JTime& other) const { return ms_ >= other.ms_; }

    constexpr JTime operator+(const JTime& other) const { return JTime(ms_ + other.ms_); }
    constexpr JTime operator-(const JTime& other) const { return JTime(ms_ - other.ms_); }
    constexpr JTime operator-() const { return JTime(-ms_); }
    constexpr JTime operator*(double factor) const { return JTime(ms_ * factor); }
    constexpr JTime operator/(double divisor) const { return JTime(ms_ / divisor); }
    constexpr JTime& operator+=(const JTime& other)
    {
        ms_ += other.ms_;
        return *this;
    }
    constexpr JTime& operator-=(const JTime& other)
    {
        ms_ -= other.ms_;
        return *this;
    }
    constexpr JTime& operator/=(double divisor)
    {
        ms_ /= divisor;
        return *this;
    }
    // This duration divided by another.
    constexpr double ratio(const JTime& other) const { return ms_ / other.ms_; }

    // The shared zero duration.
    static const JTime zero;

private:
    // Private and explicit, so a bare number never turns into a duration without a named unit.
    constexpr explicit JTime(double milliseconds) : ms_(milliseconds) {}

    double ms_ = 0.0;
};

// Defined after the class because a `constexpr` object needs the complete type; inside the class
// it can only be declared.
inline constexpr JTime JTime::zero{};

// Lets the factor stand on the left, as in 2.0 * time.
constexpr JTime operator*(double factor, const JTime& time)
{
    return time * factor;
}
