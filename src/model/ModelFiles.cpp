/*
 * Reads data files through the Device and keeps a missing file apart from one that cannot be read
 * now. The XML reader builds on the text reader, and both only ever fill the failure record, never
 * clear it, so callers must pass an empty one.
 */
#include "model/ModelFiles.h"

#include "core/Device.h"
#include "core/XmlUtils.h"
#include "utils/ofUtils.h"

#include <cctype>
#include <climits>
#include <cstdlib>

#include <tinyxml.h>

bool readModelText(const std::string& path, std::string& text, UnreadableData& unreadable)
{
    text.clear();
    Device* device = Device::instance();
    // Counts as a missing file: `unreadable` stays untouched.
    if (device == nullptr || path.empty())
        return false;
    std::string why;
    const Device::ResourceRead read = device->readResourceFile(path, text, &why);
    if (read == Device::ResourceRead::Unavailable)
        unreadable = UnreadableData{path, why};
    return read == Device::ResourceRead::Read;
}

bool readModelXml(const std::string& path, TiXmlDocument& document, UnreadableData& unreadable)
{
    document.Clear();
    std::string text;
    return readModelText(path, text, unreadable) && xmlParseDocument(document, text, path);
}

int readLeadingIntAttr(const TiXmlElement* element, const char* name, int def)
{
    if (element == nullptr)
        return def;
    const char* text = element->Attribute(name);
    if (text == nullptr)
        return def;
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    if (*p == '+' || *p == '-')
        ++p;
    // strtol gives 0 when there are no digits, which would look like a real 0, so `def` is
    // returned first. " -12px" gives -12, "px" gives `def`.
    if (!std::isdigit(static_cast<unsigned char>(*p)))
        return def;
    long value = std::strtol(text, nullptr, 10);
    // Clamping comes before the cast, since long can be wider than int.
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

bool keepUnreadableFile(const std::string& owner, const std::string& path, const std::string& text)
{
    Device* device = Device::instance();
    if (path.empty() || device == nullptr)
        return false;
    const std::string kept = device->keepUnreadableCopy(path, text);
    if (!kept.empty()) {
        ofLog(OF_LOG_WARNING, "%s: the file %s is unreadable; kept as %s, starting again", owner.c_str(),
              path.c_str(), kept.c_str());
        return true;
    }
    ofLog(OF_LOG_ERROR, "%s: the file %s is unreadable and could not be kept beside it", owner.c_str(),
          path.c_str());
    return false;
}
