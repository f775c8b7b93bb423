// Feeds texts to the script reader of the desktop program.
#include "automation/Script.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Script script;
    std::string error;
    script.parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt", error);
    return 0;
}
