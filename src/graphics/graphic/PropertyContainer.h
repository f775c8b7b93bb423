#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace im {

// Texts under 32-bit integer keys, in key order.
class PropertyContainer {
public:
    PropertyContainer() = default;
    virtual ~PropertyContainer() = default;
    PropertyContainer(const PropertyContainer&) = default;
    PropertyContainer& operator=(const PropertyContainer&) = default;

    virtual bool hasProperty(int32_t key) const;
    // An absent key is inserted with an empty text.
    virtual std::string& getProperty(int32_t key);
    // Assigns when present, otherwise adds.
    virtual void setProperty(int32_t key, const std::string& value);
    // Stores, replacing any value.
    virtual void addProperty(int32_t key, const std::string& value);
    virtual void removeProperty(int32_t key);
    virtual void clearProperties();

private:
    std::map<int32_t, std::string> properties_;
};

} // namespace im
