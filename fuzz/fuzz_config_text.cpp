// Parses arbitrary configuration text; the text save would write must parse
// back to the same user values.
#include "core/Config.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::string> fuzzConfigValues(const Config& config)
{
    std::vector<std::string> keys, pairs;
    config.getKeys(keys, "", false);
    for (const std::string& key : keys) {
        pairs.push_back(key);
        pairs.push_back(config.getString(key));
    }
    return pairs;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Config parsed;
    parsed.parse(std::string(reinterpret_cast<const char*>(data), size), true);
    Config reread;
    reread.parse(parsed.serialize(), true);
    if (fuzzConfigValues(parsed) != fuzzConfigValues(reread))
        abort();
    // The typed readers take any value.
    std::vector<std::string> keys;
    parsed.getKeys(keys, "", false);
    for (const std::string& key : keys) {
        parsed.getUInt(key);
        parsed.getInt(key);
        parsed.getBool(key);
        parsed.getPair(key);
        parsed.getEncryptedString(key);
    }
    parsed.getNumberedKeys(keys, "k");
    return 0;
}
