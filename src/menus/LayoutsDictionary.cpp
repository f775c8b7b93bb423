/*
 * Looks up names and values in both directions in a small XML dictionary loaded on demand. valueOf
 * and keyOf take lock_, get the list from entries(), which fills it on first use, and scan it in
 * file order; forget empties it under the same lock.
 */
#include "menus/LayoutsDictionary.h"

#include "core/Device.h"
#include "core/XmlUtils.h"
#include "screens/ScreenServices.h"

#include <tinyxml.h>

std::mutex LayoutsDictionary::lock_;
bool LayoutsDictionary::read_ = false;
LayoutsDictionary::Entries LayoutsDictionary::entries_;

const LayoutsDictionary::Entries& LayoutsDictionary::entries()
{
    if (read_)
        return entries_;
    // Set before the read, so a missing or broken file is not tried again at each lookup, only
    // after forget.
    read_ = true;
    entries_.clear();
    Device* device = Device::instance();
    std::string text;
    if (device == nullptr || !device->readResource(ScreenServices::dataPath(kFileName), text))
        return entries_;
    TiXmlDocument document;
    if (!xmlParseDocument(document, text, kFileName))
        return entries_;
    // Duplicate names are all kept; the lookups return the first.
    for (const TiXmlElement* entry = document.RootElement()->FirstChildElement(); entry != nullptr;
         entry = entry->NextSiblingElement())
        entries_.emplace_back(entry->ValueStr(), xmlText(entry, std::string()));
    return entries_;
}

std::string LayoutsDictionary::valueOf(const std::string& key)
{
    if (key.empty())
        return std::string();
    // Held during the whole scan because entries() returns a reference to the shared list; the
    // result is handed out as a copy.
    std::lock_guard<std::mutex> guard(lock_);
    for (const auto& [name, value] : entries()) {
        if (name == key)
            return value;
    }
    return std::string();
}

std::string LayoutsDictionary::keyOf(const std::string& value)
{
    if (value.empty())
        return std::string();
    std::lock_guard<std::mutex> guard(lock_);
    for (const auto& [name, text] : entries()) {
        if (text == value)
            return name;
    }
    return std::string();
}

void LayoutsDictionary::forget()
{
    std::lock_guard<std::mutex> guard(lock_);
    read_ = false;
    entries_.clear();
}
