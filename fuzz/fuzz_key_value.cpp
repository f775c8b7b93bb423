// Parses texts as key/value records; writing, parsing and writing again must be stable.
#include "core/KeyValueRecord.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    KeyValueRecord record(text);
    std::string once;
    record.toString(once);

    KeyValueRecord again(once);
    std::string twice;
    again.toString(twice);
    if (twice != once)
        std::abort();

    std::vector<std::string> list;
    again.getList(list, "a", ",");
    again.getInt("a", 0);
    again.getFloat("a", 0.0f);
    return 0;
}
