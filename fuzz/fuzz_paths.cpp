// Feeds path pairs to the path helpers.
#include "core/PathUtils.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Splits the input at its first newline into a base and a relative path, the latter empty without
// one, and drops both helpers' results.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t cut = text.find('\n');
    std::string base = text.substr(0, cut);
    std::string rel = cut == std::string::npos ? std::string() : text.substr(cut + 1);
    resolvePath(base, rel);
    joinPath(base, rel);
    return 0;
}
