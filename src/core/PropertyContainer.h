#pragma once

#include "core/ISerializable.h"

#include <map>

// An ordered key/value map that saves and loads itself; the derived class
// chooses the XML form.
template <typename Key, typename Value>
class PropertyContainer : public ISerializable {
public:
    using Map = std::map<Key, Value>;

    virtual bool has(const Key& key) const { return properties_.find(key) != properties_.end(); }
    // The value under `key`, inserting an empty one first when missing.
    virtual Value& get(const Key& key) { return properties_[key]; }
    virtual void set(const Key& key, const Value& value) { properties_[key] = value; }
    virtual void add(const Key& key, const Value& value) { properties_[key] = value; }
    virtual void remove(const Key& key) { properties_.erase(key); }
    virtual void clear() { properties_.clear(); }

    const Map& getProperties() const { return properties_; }

protected:
    Map properties_;
};
