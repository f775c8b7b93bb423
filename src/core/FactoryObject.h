#pragma once

namespace im {

// The root of every class the object factory creates by name.
class FactoryObject {
public:
    virtual ~FactoryObject();
};

} // namespace im
