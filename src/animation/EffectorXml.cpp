/*
 * Turns an XML element into a loaded effector, or null.
 */
#include "animation/EffectorXml.h"

#include "animation/EffectorWidget.h"
#include "core/Factory.h"

#include <memory>

#include <tinyxml.h>

EffectorWidget* createEffectorFromXml(const TiXmlElement* element)
{
    if (element == nullptr)
        return nullptr;
    // Held here so that a failed load deletes the effector on return.
    std::unique_ptr<EffectorWidget> effector(im::Factory::create<EffectorWidget>(element->ValueStr()));
    if (effector == nullptr || !effector->load(element))
        return nullptr;
    return effector.release();
}
