// Feeds reply header values to the download queue's header parsing.
#include "resources/CocoaDownloadManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t cut = text.find('\n');
    std::string range = text.substr(0, cut);
    // Only the first newline cuts: "a\nb\nc" gives the range "a" and the length "b\nc".
    std::string length = cut == std::string::npos ? std::string() : text.substr(cut + 1);
    if (CocoaDownloadManager::replyTotal(range, length) < 0)
        abort();
    if (CocoaDownloadManager::rangeStart(range) < -1)
        abort();
    CocoaDownloadManager::DownloadItem item;
    // The length text comes first here, unlike in replyTotal. An item is validated only once
    // makeItem has accepted it, and either verdict will do.
    if (CocoaDownloadManager::makeItem(length, range, item))
        CocoaDownloadManager::isValidItem(item);
    return 0;
}
