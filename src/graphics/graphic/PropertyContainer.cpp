/*
 * Stores texts in an ordered map under integer keys. Reading can add an entry, so hasProperty is
 * the way to probe for a key.
 */
#include "graphics/graphic/PropertyContainer.h"

namespace im {

bool PropertyContainer::hasProperty(int32_t key) const
{
    return properties_.count(key) != 0;
}

std::string& PropertyContainer::getProperty(int32_t key)
{
    return properties_[key];
}

void PropertyContainer::setProperty(int32_t key, const std::string& value)
{
    auto found = properties_.find(key);
    // New keys go through the virtual addProperty, so an override sees them; overwriting a present
    // key does not.
    if (found != properties_.end())
        found->second = value;
    else
        addProperty(key, value);
}

void PropertyContainer::addProperty(int32_t key, const std::string& value)
{
    properties_[key] = value;
}

void PropertyContainer::removeProperty(int32_t key)
{
    // Erasing an absent key does nothing.
    properties_.erase(key);
}

void PropertyContainer::clearProperties()
{
    properties_.clear();
}

} // namespace im
