/*
 * Passes the window fraction through the optional modifier.
 */
#include "graphics/graphic/EffectorWithTimeModifier.h"


namespace graphic {

// Each copy needs its own modifier to delete; the target pointer is shared until the copy gets
// another node.
EffectorWithTimeModifier::EffectorWithTimeModifier(const EffectorWithTimeModifier& other)
    : Effector(other), modifier(other.modifier ? other.modifier->clone() : nullptr)
{
}

float EffectorWithTimeModifier::progress() const
{
    const float p = windowFraction();
    return modifier ? modifier->apply(p) : p;
}

EffectorWithTimeModifier* EffectorWithTimeModifier::clone() const
{
    return new EffectorWithTimeModifier(*this);
}

} // namespace graphic
