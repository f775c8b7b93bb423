#pragma once

#include <functional>
#include <string>
#include <vector>

class TiXmlElement;

// Reads one text value out of an XML property list of the data folder, by a
// path of dictionary keys joined with ".". Every failure gives the empty text.
class PlistReader {
public:
    virtual ~PlistReader();

    // The text of the "string" value at `keyPath` in the data file `fileName`
    // (relative to the data folder), read through the Device.
    virtual std::string getValue(const std::string& fileName, const std::string& keyPath);

    // Cuts a key path at every "."; a trailing "." adds no empty component.
    static std::vector<std::string> splitKeyPath(const std::string& keyPath);

    // The string at `keyPath` below the top ("plist") element.
    static std::string readKeyPath(const TiXmlElement* top, const std::string& keyPath);

    // Walks the entries of a "dict" element: calls `visit` with the whole text
    // of each "key" child, in order, and the element that follows it (null for
    // a key that is the dictionary's last element), until `visit` returns
    // false. This is the one place where property-list XML is walked.
    using EntryVisitor = std::function<bool(const std::string& key, const TiXmlElement* value)>;
    static void walkDict(const TiXmlElement* dict, const EntryVisitor& visit);

    // The element that follows the first "key" child of `dict` whose whole text
    // is `key`; null when there is no such key or it is the last element.
    static const TiXmlElement* findKeyValue(const TiXmlElement* dict, const std::string& key);
};
