#pragma once

namespace graphic::modifiers {

// Eases a progress t; m = min(t, 1) (values below 0 are not raised).
class BaseModifier {
public:
    virtual ~BaseModifier() = default;
    virtual float apply(float t) const = 0;
    virtual BaseModifier* clone() const = 0;
};

} // namespace graphic::modifiers
