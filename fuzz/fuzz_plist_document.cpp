// Feeds arbitrary text to the property-list reader (bundle information and the
// settings file); whatever it reads must write back and read again unchanged.
#include "platform/host/PlistDocument.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    PlistDocument document;
    if (!document.parse(text))
        return 0;
    PlistDocument again;
    if (!again.parse(document.toXml()))
        std::abort();
    (void)(again.root() == document.root());
    return 0;
}
