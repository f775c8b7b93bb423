#pragma once

#include <cstddef>
#include <string>

// Pictures named by web address (banners, showcase games): which addresses
// are fetched, the name a picture is kept under in the documents folder and
// the check that keeps a list from writing anything but a picture there.
class RemotePicture {
public:
    // The largest picture body stored.
    static constexpr size_t kMaxBytes = 8u * 1024u * 1024u;

    // An "http://" or "https://" address; nothing else is fetched.
    static bool isHttpUrl(const std::string& text);
    // "@Nx" before the last "." of the last path segment when the scale is
    // above 1 (N the scale as a whole number); unchanged otherwise.
    static std::string insertScaleSuffix(const std::string& path, float pixelScale);
    // The inverse: the address without the "@Nx" that insertScaleSuffix puts
    // there for the scale; unchanged when it does not end so.
    static std::string removeScaleSuffix(const std::string& path, float pixelScale);
    // The text after the last "/".
    static std::string lastSegment(const std::string& url);
    // The documents path of the address's last segment; empty when that is
    // not a picture name.
    static std::string documentsPathOfUrl(const std::string& url);
    // Letters, digits, ".", "_", "-", "@", not starting with ".", ending
    // ".png", ".jpg", ".jpeg", ".webp" or ".pvr".
    static bool isPictureName(const std::string& name);
    // Writes a downloaded body under the address's last segment; refused (one
    // log line, nothing written) for another name or a body over kMaxBytes.
    static bool store(const std::string& url, const std::string& body);
};
