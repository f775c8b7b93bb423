/*
 * Turns an XML snippet into a loaded effector by using its root tag as the factory key; a missing
 * root or an unregistered tag gives null.
 */
#include "AnimationTestSupport.h"

#include "animation/EffectorClasses.h"
#include "core/Factory.h"

EffectorWidget* loadEffector(const std::string& xml)
{
    registerEffectorClasses();
    XmlFragment fragment(xml);
    if (fragment.element() == nullptr)
        return nullptr;
    EffectorWidget* effector = im::Factory::create<EffectorWidget>(fragment.element()->Value());
    if (effector != nullptr)
        effector->load(fragment.element());
    return effector;
}
