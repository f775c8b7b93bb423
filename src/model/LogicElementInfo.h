#pragma once

#include "core/ISerializable.h"

#include <cstdint>
#include <string>

// One element of a package: its name (the key everywhere), its group, free tags
// and JSON text, and three flags. The count is the package state's: 0 while the
// element is not opened, at least 1 once it is; a start element may begin with
// a larger count. Records are plain values.
class LogicElementInfo : public ISerializable {
public:
    LogicElementInfo() = default;
    LogicElementInfo(std::string name, std::string group, bool adult, bool remember, std::string tags,
                     std::string jsondata, bool quest);

    const std::string& getName() const { return name_; }
    const std::string& getGroup() const { return group_; }
    const std::string& getTags() const { return tags_; }
    const std::string& getJsonData() const { return jsondata_; }
    bool isAdult() const { return adult_; }
    bool isQuest() const { return quest_; }
    bool isRemembered() const { return remember_; }
    int64_t getCount() const { return count_; }
    void setCount(int64_t count) { count_ = count; }

    // Writes "name", "tags" and "jsondata" onto `node` (an element the owner
    // made) and appends "Adult", "Quest", "AsLast" ("0" or "1") and "Group". The
    // count is not written. False when `node` is not an element.
    bool save(TiXmlNode* node) override;
    // Reads back what save wrote; missing parts read as empty or false. The
    // count is left as it is.
    bool load(const TiXmlElement* element) override;

private:
    int64_t count_ = 0;
    bool adult_ = false;
    bool quest_ = false;
    std::string name_;
    std::string group_;
    std::string tags_;
    std::string jsondata_;
    bool remember_ = false;
};
