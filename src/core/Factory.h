#pragma once

#include "core/FactoryObject.h"
#include "core/StringUtils.h"

#include <map>
#include <string>

namespace im {

// The process-wide registry of creator functions by type name. Names compare
// without regard to ASCII letter case and keep the spelling of their first
// registration; a later registration of a name replaces its creator. Names are
// registered during start-up only, so the registry takes no lock.
class Factory {
public:
    // Makes one new object of its class with the default constructor.
    using Creator = FactoryObject* (*)();

    struct NameLess {
        bool operator()(const std::string& a, const std::string& b) const { return compareNoCase(a, b) < 0; }
    };
    using Registry = std::map<std::string, Creator, NameLess>;

    // Created on first use, never destroyed.
    static Registry& getRegistry();

    // The creator stored under `name`, inserting an empty one first when no
    // key compares equal. Registering is assigning to this slot.
    static Creator& creatorSlot(const std::string& name);

    // The default creator of a class.
    template <typename T>
    static FactoryObject* createInstance()
    {
        return new T;
    }

    // A new object of the class registered under `name` when it belongs to the
    // family T (the caller owns it); null for an unknown name, a failed creator
    // or a class of another family, whose object is destroyed at once.
    template <typename T>
    static T* create(const std::string& name)
    {
        Registry& registry = getRegistry();
        auto found = registry.find(name);
        if (found == registry.end() || found->second == nullptr)
            return nullptr;
        FactoryObject* product = found->second();
        if (product == nullptr)
            return nullptr;
        T* typed = dynamic_cast<T*>(product);
        if (typed == nullptr)
            delete product;
        return typed;
    }
};

} // namespace im

// Registers `creator` under `name`. Each statement runs at most once per
// process, so calling the enclosing function again registers nothing, while a
// later statement for the same name still replaces the creator.
#define IM_FACTORY_REGISTER_CREATOR(name, creator)                                      \
    do {                                                                                \
        static const bool imFactoryRegistered = (::im::Factory::creatorSlot(name) = (creator), true); \
        (void)imFactoryRegistered;                                                      \
    } while (0)

// Registers the default creator of `Class` under `name`, at most once per process.
#define IM_FACTORY_REGISTER(name, Class) IM_FACTORY_REGISTER_CREATOR(name, &::im::Factory::createInstance<Class>)
