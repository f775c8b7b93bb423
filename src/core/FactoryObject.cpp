/*
 * Defines the virtual destructor through which factory products can be deleted as `FactoryObject`.
 */
#include "core/FactoryObject.h"

im::FactoryObject::~FactoryObject() = default;
