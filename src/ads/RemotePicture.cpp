/*
 * Turns web addresses into file names in the documents folder and writes downloaded pictures
 * there. store takes its path from documentsPathOfUrl, which cuts the address to its last segment
 * and lets through only names that isPictureName accepts; an empty path stands for a refusal. The
 * two suffix methods work on the text of a path alone and touch no file.
 */
#include "ads/RemotePicture.h"

#include "core/Device.h"
#include "core/ServiceHooks.h"
#include "platform/host/HostLog.h"

#include <array>

namespace {

bool endsWith(const std::string& text, const std::string& end)
{
    // The size test comes first because the subtraction would wrap round for a text shorter than
    // the ending.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool startsWithNoCase(const std::string& text, const std::string& start)
{
    if (text.size() < start.size())
        return false;
    for (size_t i = 0; i < start.size(); ++i) {
        char c = text[i];
        // Only the text is lowered, so start has to be given in lower case.
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != start[i])
            return false;
    }
    return true;
}

} // namespace

bool RemotePicture::isHttpUrl(const std::string& text)
{
    return startsWithNoCase(text, "http://") || startsWithNoCase(text, "https://");
}

std::string RemotePicture::lastSegment(const std::string& url)
{
    const size_t slash = url.rfind('/');
    return slash == std::string::npos ? url : url.substr(slash + 1);
}

std::string RemotePicture::insertScaleSuffix(const std::string& path, float pixelScale)
{
    // Written as a negation so that a NaN scale also leaves the path unchanged.
    if (!(pixelScale > 1.0f))
        return path;
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path;
    return path.substr(0, dot) + "@" + std::to_string(static_cast<int>(pixelScale)) + "x" + path.substr(dot);
}

std::string RemotePicture::removeScaleSuffix(const std::string& path, float pixelScale)
{
    if (!(pixelScale > 1.0f))
        return path;
    const std::string suffix = "@" + std::to_string(static_cast<int>(pixelScale)) + "x";
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    if (dot == std::string::npos || dot < suffix.size())
        return path;
    const size_t at = dot - suffix.size();
    if ((slash != std::string::npos && at <= slash) || path.compare(at, suffix.size(), suffix) != 0)
        return path;
    return path.substr(0, at) + path.substr(dot);
}

bool RemotePicture::isPictureName(const std::string& name)
{
    if (name.empty() || name[0] == '.')
        return false;
    for (char c : name) {
        // No slash, colon or percent sign gets through, so the name stays a single segment. An
        // address with a query, such as "a.png?v=1", is refused here too.
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                             c == '_' || c == '-' || c == '@';
        if (!allowed)
            return false;
    }
    static const std::array<const char*, 5> kEndings = {".png", ".jpg", ".jpeg", ".webp", ".pvr"};
    // The endings are compared with case, so "a.PNG" is refused.
    for (const char* ending : kEndings)
        if (endsWith(name, ending) && name.size() > std::string(ending).size())
            return true;
    return false;
}

std::string RemotePicture::documentsPathOfUrl(const std::string& url)
{
    const std::string name = lastSegment(url);
    ServiceHooks* hooks = ServiceHooks::instance();
    if (!isPictureName(name) || hooks == nullptr)
        return std::string();
    return hooks->getDocumentsPath(name);
}

bool RemotePicture::store(const std::string& url, const std::string& body)
{
    // Addresses with the same last segment share one path, whatever folders they came from.
    const std::string path = documentsPathOfUrl(url);
    if (path.empty()) {
        HostLog::line("pictures: a downloaded file is not a picture name; not stored");
        return false;
    }
    if (body.size() > kMaxBytes) {
        HostLog::line("pictures: a downloaded picture is too large; not stored");
        return false;
    }
    Device* device = Device::instance();
    return device != nullptr && device->writeFile(path, body);
}
