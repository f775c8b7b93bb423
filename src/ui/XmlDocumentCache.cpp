/*
 * Requests are answered from one map keyed by path. A miss reads the text through the device,
 * parses it and stores the entry, so a failed read is not retried before purge(). The map owns the
 * documents, and purge() invalidates the pointers handed out earlier.
 */
#include "ui/XmlDocumentCache.h"

#include "core/Device.h"
#include "core/XmlUtils.h"
#include "utils/ofUtils.h"

#include <fmt/format.h>
#include <tinyxml.h>

namespace xml_document_cache_detail {

struct Entry {
    std::unique_ptr<TiXmlDocument> document;
    bool parsed = false;
};

std::map<std::string, Entry>& entries()
{
    // Allocated and not deleted, so the map is still usable while other statics are destroyed at
    // exit.
    static auto* map = new std::map<std::string, Entry>;
    return *map;
}

} // namespace xml_document_cache_detail

TiXmlDocument* XmlDocumentCache::getDocument(const std::string& fullPath, bool& parsed)
{
    auto& entries = xml_document_cache_detail::entries();
    auto found = entries.find(fullPath);
    if (found != entries.end()) {
        parsed = found->second.parsed;
        return found->second.document.get();
    }
    xml_document_cache_detail::Entry entry;
    entry.document = std::make_unique<TiXmlDocument>();
    std::string text;
    Device* device = Device::instance();
    if (device != nullptr && device->readResource(fullPath, text)) {
        if (text.size() > kMaxFileBytes)
            ofLog(OF_LOG_ERROR, fmt::format("layout file {} is larger than {} bytes; refused", fullPath, kMaxFileBytes));
        else
            entry.parsed = xmlParseDocument(*entry.document, text, fullPath);
    }
    parsed = entry.parsed;
    // Taken before the move empties `entry`; the document itself stays at its heap address.
    TiXmlDocument* document = entry.document.get();
    entries.emplace(fullPath, std::move(entry));
    return document;
}

void XmlDocumentCache::purge()
{
    xml_document_cache_detail::entries().clear();
}

size_t XmlDocumentCache::size()
{
    return xml_document_cache_detail::entries().size();
}
