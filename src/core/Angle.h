#pragma once

// A rotation in degrees, always kept in [0, 360).
class Angle {
public:
    static const Angle zero;

    Angle() = default;
    Angle(const Angle&) = default;
    Angle& operator=(const Angle&) = default;

    static Angle fromDegrees(double degrees);
    static Angle fromRadians(double radians);
    // One turn is 360 degrees.
    static Angle fromTurns(double turns);

    // Brings the stored value into [0, 360).
    void normalize();

    float getDegrees() const { return degrees_; }
    float getRadians() const;
    float getTurns() const;

    Angle& operator+=(const Angle& other);
    Angle& operator-=(const Angle& other);
    Angle operator+(const Angle& other) const;
    Angle operator-(const Angle& other) const;
    // Exact comparison of the stored values.
    bool operator!=(const Angle& other) const { return degrees_ != other.degrees_; }

private:
    // Stores `degrees` brought into [0, 360).
    void assign(double degrees);

    float degrees_ = 0.0f;
};
