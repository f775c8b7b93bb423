#pragma once

#include "graphics/graphic/BaseModifier.h"

namespace graphic::modifiers {

// sin(m·π/2): slow end; exactly 1 at m = 1.
class SinDiminish : public BaseModifier {
public:
    float apply(float t) const override;
    BaseModifier* clone() const override { return new SinDiminish(); }
};

} // namespace graphic::modifiers
