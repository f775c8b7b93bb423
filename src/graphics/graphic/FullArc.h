#pragma once

#include "graphics/graphic/BaseModifier.h"

namespace graphic::modifiers {

// (1 − cos(m·π)) / 2: slow start and end.
class FullArc : public BaseModifier {
public:
    float apply(float t) const override;
    BaseModifier* clone() const override { return new FullArc(); }
};

} // namespace graphic::modifiers
