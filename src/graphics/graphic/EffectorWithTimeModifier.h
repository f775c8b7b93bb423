#pragma once

#include "graphics/graphic/BaseModifier.h"
#include "graphics/graphic/Effector.h"

#include <memory>

namespace graphic {

// An effector whose progress is eased by an optional modifier (owned).
class EffectorWithTimeModifier : public Effector {
public:
    EffectorWithTimeModifier(float start, float end, bool loop, modifiers::BaseModifier* modifier)
        : Effector(start, end, loop), modifier(modifier)
    {
    }
    EffectorWithTimeModifier(const EffectorWithTimeModifier& other);
    EffectorWithTimeModifier& operator=(const EffectorWithTimeModifier&) = delete;

    // (time − start) / (end − start), or 1 for an empty window, through the
    // modifier when there is one.
    virtual float progress() const;
    // A copy of the base fields with its own modifier.
    virtual EffectorWithTimeModifier* clone() const;

    std::unique_ptr<modifiers::BaseModifier> modifier;
};

} // namespace graphic
