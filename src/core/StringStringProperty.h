#pragma once

#include "core/PropertyContainer.h"

#include <string>

// The string-to-string property map of the application, widgets, games and
// episodes. Its XML form:
//   <Properties>
//       <Property key="name">value</Property>
//   </Properties>
class StringStringProperty : public PropertyContainer<std::string, std::string> {
public:
    ~StringStringProperty() override = default;

    // Appends a "Properties" element with one "Property" per entry, in key order.
    bool save(TiXmlNode* node) override;
    // Clears the map, then reads every "Properties" child of `element`; false (and
    // an empty map) when there is none.
    bool load(const TiXmlElement* element) override;

    // Typed reads of a present value; the default for a missing key. None of them
    // inserts the key.
    std::string getString(const std::string& key, const std::string& def = std::string()) const;
    int getInt(const std::string& key, int def = 0) const;
    float getFloat(const std::string& key, float def = 0.0f) const;
    bool getBool(const std::string& key, bool def = false) const;
    // Hexadecimal as XML colours; the default also for an empty or partly
    // hexadecimal value.
    unsigned int getUInt(const std::string& key, unsigned int def = 0) const;
};
