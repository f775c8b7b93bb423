#pragma once

namespace graphic::modifiers {

// Eases a progress t; m = min(t, 1) (values below 0 are not raised).
class BaseModifier {
public:
    virtual ~BaseModifier() = default;
    virtual float apply(float t) const = 0;
    virtual BaseModifier* clone() const = 0;
};

// 1 − cos(m·π/2): slow start.
class SinExpand : public BaseModifier {
public:
    float apply(float t) const override;
    BaseModifier* clone() const override { return new SinExpand(); }
};

// sin(m·π/2): slow end; exactly 1 at m = 1.
class SinDiminish : public BaseModifier {
public:
    float apply(float t) const override;
    BaseModifier* clone() const override { return new SinDiminish(); }
};

// (1 − cos(m·π)) / 2: slow start and end.
class FullArc : public BaseModifier {
public:
    float apply(float t) const override;
    BaseModifier* clone() const override { return new FullArc(); }
};

} // namespace graphic::modifiers
