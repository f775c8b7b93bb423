#pragma once

#include "model/LogicElementInfo.h"

#include <map>
#include <string>

// The elements of one package, read from its elements file, and the groups they
// name. Pointers into both maps stay valid until the list is loaded again or
// destroyed.
class LogicElementList {
public:
    struct GroupInfo {
        std::string name;
        // True when no non-adult element of the file names the group.
        bool adultOnly = false;
    };

    // Ordered byte-wise by name.
    using ElementMap = std::map<std::string, LogicElementInfo>;
    using GroupMap = std::map<std::string, GroupInfo>;

    // Replaces the content with the elements file at the bundle path `path`. A
    // missing or unparsable file, or one without "Elements", leaves both maps
    // empty; entries without a name or group are skipped; of two entries with
    // one name the first is kept.
    void load(const std::string& path);

    const ElementMap& getMap() const { return elements_; }
    ElementMap& getMap() { return elements_; }
    const GroupMap& getGroups() const { return groups_; }

    // The stored record of `name`, or null.
    LogicElementInfo* findElement(const std::string& name);
    const LogicElementInfo* findElement(const std::string& name) const;

private:
    ElementMap elements_;
    GroupMap groups_;
};
