#pragma once

#include "model/LogicElementInfo.h"
#include "model/ModelFiles.h"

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
    // one name the first is kept. False when the file cannot be read now
    // (ModelFiles.h, named in `unreadable` when given): the list is then empty
    // and nothing may be built on it.
    bool load(const std::string& path, UnreadableData* unreadable = nullptr);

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
