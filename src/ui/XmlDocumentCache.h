#pragma once

#include <map>
#include <memory>
#include <string>

class TiXmlDocument;

// The process-wide cache of parsed layout documents by full path. Files are
// read through the device and kept with the outcome of their parsing, failed
// ones too, until the cache is purged (when the application goes to the
// background). Main thread only.
class XmlDocumentCache {
public:
    // Layout files larger than this are refused.
    static constexpr size_t kMaxFileBytes = 4u * 1024u * 1024u;

    // The document of the file, read and parsed on the first request; `parsed`
    // tells whether it parsed (the document then has a root element). Never null.
    static TiXmlDocument* getDocument(const std::string& fullPath, bool& parsed);
    // Deletes every cached document.
    static void purge();
    static size_t size();
};
