// Feeds arbitrary bytes to the in-memory zip reader and reads every entry.
#include "resources/MemoryZip.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MemoryZip zip(data, size);
    for (int i = 0; i < 64; ++i) {
        size_t count = 0;
        std::string name;
        std::unique_ptr<unsigned char[]> bytes = zip.readNextFile(&count, &name);
        if (!bytes)
            break;
        if (count > MemoryZip::kMaxEntrySize || !MemoryZip::isSafeEntryName(name))
            abort();
    }
    return 0;
}
