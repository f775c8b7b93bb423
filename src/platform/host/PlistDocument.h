#pragma once

#include <string>

#include "platform/host/PlistValue.h"

class TiXmlElement;

// A property list in XML form read into a tree: the top dictionary with its
// texts, flags, integers and nested dictionaries. Used for the bundle's
// information dictionary and the platform settings file, and written back for
// the latter.
class PlistDocument {
public:
    PlistDocument();

    // Reads the text (through the bounded XML reader; `source` names it in its
    // log line). False, with an empty top dictionary, when it is not a property
    // list whose first element holds a dictionary.
    bool parse(const std::string& text, const std::string& source = std::string());

    // The top dictionary (always of kind Dict).
    const PlistValue& root() const { return root_; }
    PlistValue& root() { return root_; }

    // The document as XML text, one tab per level, without a declaration; texts
    // are written and read back byte for byte.
    std::string toXml() const;

private:
    static void readDict(const TiXmlElement* dict, PlistValue& into, int depth);
    PlistValue root_;
};
