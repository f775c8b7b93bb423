/*
 * Reads a package's elements file into a map of records by name and derives from the same entries
 * which groups are for adults only. Lookups hand out pointers to the stored records, so changes
 * made through them stay in the list.
 */
#include "model/LogicElementList.h"

#include "core/StringUtils.h"
#include "core/XmlUtils.h"
#include "model/ModelFiles.h"

#include <set>

#include <tinyxml.h>

namespace logic_element_list_detail {

bool isYes(const std::string& value)
{
    return value == "true" || value == "1" || value == "yes";
}

} // namespace logic_element_list_detail

bool LogicElementList::load(const std::string& path, UnreadableData* unreadable)
{
    using logic_element_list_detail::isYes;
    TiXmlDocument document;
    UnreadableData failed;
    readModelXml(path, document, failed);
    // Clearing comes before the failure check, so a failed read does not leave the previous
    // package's elements behind.
    elements_.clear();
    groups_.clear();
    if (!failed.path.empty()) {
        if (unreadable != nullptr)
            *unreadable = failed;
        return false;
    }
    const TiXmlElement* root = document.FirstChildElement("Elements");
    if (root == nullptr)
        return true;

    std::set<std::string> nonAdultGroups; // groups named by a non-adult element
    for (const TiXmlElement* entry = root->FirstChildElement("Element"); entry != nullptr;
         entry = entry->NextSiblingElement("Element")) {
        std::string name = xmlText(entry, std::string());
        std::string group = xmlAttrString(entry, "group", std::string());
        if (name.empty() || group.empty())
            continue;
        // Lower-casing first makes "TRUE" and "Yes" count as set; a missing attribute reads as
        // empty and so as false.
        bool adult = isYes(toLower(xmlAttrString(entry, "adult", std::string())));
        bool quest = isYes(toLower(xmlAttrString(entry, "quest", std::string())));
        // Unlike the other flags, "remember" is compared as written.
        bool remember = isYes(xmlAttrString(entry, "remember", std::string()));
        // Noted before the record is stored, so an entry dropped for its duplicate name still
        // counts for its group.
        if (!adult)
            nonAdultGroups.insert(group);
        elements_.try_emplace(name, name, group, adult, remember, xmlAttrString(entry, "tags", std::string()),
                              xmlAttrString(entry, "jsondata", std::string()), quest);
        // The false is provisional, since a later entry can still change the answer; the loop
        // below settles it.
        groups_.try_emplace(group, GroupInfo{group, false});
    }
    // With an adult and a non-adult entry in group "a" and only adult ones in "b", just "b"
    // becomes adult-only.
    for (auto& [name, info] : groups_)
        info.adultOnly = nonAdultGroups.count(name) == 0;
    return true;
}

LogicElementInfo* LogicElementList::findElement(const std::string& name)
{
    auto found = elements_.find(name);
    return found != elements_.end() ? &found->second : nullptr;
}

const LogicElementInfo* LogicElementList::findElement(const std::string& name) const
{
    auto found = elements_.find(name);
    return found != elements_.end() ? &found->second : nullptr;
}
